#pragma once

#include <functional>
#include <string>

namespace console {

// The Help command: a user function's '#' lines when the topic names a
// function file, else the first topic whose key matches, else the topic list.
void ShowHelp(const std::string& topic);

// Prints the documentation lines of the user function that `topic` names and
// returns true; false when the topic names no user-function file. Wired at
// start-up to the script area's function help.
using FunctionHelpHook = std::function<bool(const std::string& topic)>;
void SetFunctionHelpHook(FunctionHelpHook hook);

}  // namespace console
