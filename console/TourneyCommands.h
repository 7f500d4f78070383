#pragma once

namespace tourney {
class Tourney;
}  // namespace tourney

namespace console {

class CommandTable;

// The commands of the tourney model: players, player files, games, creation,
// the tourney file and game maintenance.
void RegisterTourneyCommands(CommandTable& table);

// Says why the command is refused while games are being played (it would book
// them into another tourney); false when none is.
bool RefusedWhileGamesPlay(const tourney::Tourney& tourney, const char* command);

}  // namespace console
