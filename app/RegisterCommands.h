#pragma once

namespace console {
class CommandTable;
}  // namespace console

namespace app {

// Gives every command of the table its handler.
void RegisterCommands(console::CommandTable& table);
// Connects the areas that call each other through hooks.
void WireHooks();

}  // namespace app
