#pragma once

#include <functional>
#include <string>
#include <vector>

class CommandTable;

// Called by Quit with its arguments before the program ends (the Runner
// waits there for games still playing when asked to).
void SetQuitHook(std::function<void(const std::vector<std::string>& args)> hook);

// The commands whose whole behaviour lives in the dispatcher: eval, com,
// dump, Quit, cd, sys, printl, sleep, AddLog and RemoveLog.
void RegisterCoreCommands(CommandTable& table);
