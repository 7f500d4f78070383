#pragma once

#include <functional>
#include <string>
#include <vector>

namespace console {

class CommandTable;

// The commands whose whole behaviour lives in the dispatcher: eval, com,
// dump, Quit, cd, sys, printl, sleep, AddLog and RemoveLog.
void RegisterCoreCommands(CommandTable& table);

}  // namespace console
