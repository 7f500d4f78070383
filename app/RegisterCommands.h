#pragma once

class CommandTable;

// Gives every command of the table its handler.
void RegisterCommands(CommandTable& table);
// Connects the areas that call each other through hooks.
void WireHooks();
