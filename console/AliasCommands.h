#pragma once

namespace console {

class CommandTable;

// Alias (no arguments or two) and Unalias (one argument).
void RegisterAliasCommands(CommandTable& table);

}  // namespace console
