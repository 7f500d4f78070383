#pragma once

class CommandTable;

// The Table and TextTable commands.
void RegisterTableCommands(CommandTable& table);
