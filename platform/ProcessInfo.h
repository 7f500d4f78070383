#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace platform {

// What the system tells of a process that need not be our child, so that a
// process named in a file can be told apart from any other that has its id.
namespace ProcessInfo {

// Whether the process leads a session and a process group of its own (its
// session and group ids are its own id).
bool LeadsOwnSession(pid_t pid);
// Whether the process works in the directory (links resolved on both sides).
bool WorksIn(pid_t pid, const std::string& dir);
// Whether the process runs the program: its executable is that file, or one
// of its arguments names it (a script's interpreter, a shell's line, a
// launcher's words).
bool Runs(pid_t pid, const std::string& program);

}  // namespace ProcessInfo

}  // namespace platform
