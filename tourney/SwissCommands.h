#pragma once

class CommandTable;

// The swiss commands: Pair, CreateBrackets and ShowBrackets.
void RegisterSwissCommands(CommandTable& table);
