#pragma once

namespace console {
class CommandTable;
}  // namespace console

namespace settings {
class Settings;
}  // namespace settings

namespace app {

// Gives every command of the table its handler.
void RegisterCommands(console::CommandTable& table);
// Connects the areas that call each other through hooks; the Set command's
// cascade goes through `settings`.
void WireHooks(settings::Settings& settings);

}  // namespace app
