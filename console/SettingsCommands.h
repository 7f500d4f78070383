#pragma once

#include <string>

namespace console {

class CommandTable;

// Set (a name and a value) and Get (one choice).
void RegisterSettingsCommands(CommandTable& table);

// The Set command: the settings, then the tourney's, then the result table's
// variables; prints whether the name was taken.
void SetCommand(const std::string& name, const std::string& value);
// The Get command: the listings chosen by the beginning of the argument.
void GetCommand(const std::string& choice);

}  // namespace console
