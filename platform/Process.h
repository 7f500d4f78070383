#pragma once
#include <string>

// Running other programs through the system shell.
namespace Process {

// Runs the line with /bin/sh -c and waits for it; returns its exit status
// (-1 when it could not be started). A program started without waiting for
// it is a ChildProcess.
int RunShell(const std::string& commandLine);

}  // namespace Process
