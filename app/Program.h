#pragma once
#include <functional>
#include <string>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace app {

// The script file named on the command line: the leftmost argument that
// does not begin with '/'.
std::string ScriptArgument(int argc, char** argv);

// Runs the line loop; an exception that escapes it is reported on the
// console and the tourney is saved to "emergency.ini".
void RunGuarded(const std::function<void()>& loop, tourney::Tourney& tourney);

// The whole program, from start-up to shutdown; returns the exit status.
int RunProgram(int argc, char** argv);

}  // namespace app
