#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Running other programs through the system shell.
namespace Process {

// Runs the line with /bin/sh -c and waits for it; returns its exit status
// (-1 when it could not be started). A program started without waiting for
// it is a ChildProcess.
int RunShell(const std::string& commandLine);

// Runs the program (the first argument, looked up in PATH when it holds no
// '/') with the arguments, no shell between, and waits for it; returns its
// exit status (-1 when it could not be started, 127 when it was not found).
int RunProgram(const std::vector<std::string>& arguments);

// The value as one word for /bin/sh: as it is when it holds only characters
// the shell takes literally, else in double quotes with '"', '$', '`' and a
// backslash that would escape them (or the closing quote) escaped, so the
// run file stays readable ("c:\e b" stays as it looks).
std::string ShellWord(const std::string& value);

// The line for /bin/sh -c such that the shell replaces itself with the
// program instead of waiting for it: "exec " before a line that is one
// simple command; any other line as it is.
std::string ExecLine(const std::string& commandLine);

// The words of the line when it is one simple command that /bin/sh would
// run with exactly these words and do nothing else: a program named by a
// path (holding a '/'), then words of plain characters, blanks between them,
// and quotes with nothing in them the shell would expand. Nothing for any
// other line; the shell runs that.
std::optional<std::vector<std::string>> PlainWords(const std::string& commandLine);

// For a child between fork and exec: closes every descriptor but the
// standard three, so that no program we start holds our files (the log)
// or pipes open. Async-signal-safe.
void CloseInheritedDescriptors();

// Starts the line with /bin/sh -c in the current directory without waiting.
// Its standard input and output go to /dev/null; it outlives nothing of ours.

// This machine's name (empty when the system gives none) and this
// program's process id.
std::string HostName();
int OwnId();
}  // namespace Process

}  // namespace platform
