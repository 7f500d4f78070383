#pragma once

namespace console {

class CommandTable;

// The commands of the tourney model: players, player files, games, creation,
// the tourney file and game maintenance.
void RegisterTourneyCommands(CommandTable& table);

}  // namespace console
