#pragma once

#include <functional>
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
// Writes the settings file at once when a command changed what it holds,
// so that a crash loses nothing typed; says so when it can't. Only once the
// program has switched it on (the unit tests keep no settings file).
void WriteSettingsWhenChanged();
void KeepSettingsFileCurrent(bool on);
// Called after the Set command changed a setting (the program follows the
// live view's settings with it).
void OnSettingChanged(std::function<void()> hook);

}  // namespace console
