#pragma once
#include <string>

// Running other programs through the system shell.
namespace Process {

// Runs the line with /bin/sh -c and waits for it; returns its exit status
// (-1 when it could not be started).
int RunShell(const std::string& commandLine);

// Starts the line with /bin/sh -c in the current directory without waiting.
// Its standard input and output go to /dev/null; it outlives nothing of ours.
bool StartDetached(const std::string& commandLine);

}  // namespace Process
