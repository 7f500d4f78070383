/*
 * Answers questions about a process from its id alone, using its session and group ids and its
 * entries under /proc. The helpers return something empty when an entry cannot be read, for
 * instance because the process has ended, and the public functions take that as no match.
 */
#include "platform/ProcessInfo.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace platform {

namespace {

std::string ProcFile(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

std::string LinkTarget(const std::string& link) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
  // readlink writes no terminator, and a full buffer may hold a cut-off path, so that counts as
  // failure.
  return length > 0 && static_cast<size_t>(length) < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

std::vector<std::string> Arguments(pid_t pid) {
  std::ifstream file(ProcFile(pid, "cmdline"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\0', start);
    // The last argument counts even without a NUL after it.
    if (end == std::string::npos) end = text.size();
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace

namespace ProcessInfo {

// An id of 0 would make both calls answer for the calling process.
bool LeadsOwnSession(pid_t pid) { return pid > 0 && getsid(pid) == pid && getpgid(pid) == pid; }

bool WorksIn(pid_t pid, const std::string& dir) {
  if (pid <= 0) return false;
  const std::string cwd = LinkTarget(ProcFile(pid, "cwd"));
  // Without the test for empty, two failed lookups would compare equal.
  return !cwd.empty() && cwd == RealPath(dir);
}

bool Runs(pid_t pid, const std::string& program) {
  if (pid <= 0 || program.empty()) return false;
  const std::string real = RealPath(program);
  if (!real.empty() && LinkTarget(ProcFile(pid, "exe")) == real) return true;
  for (const std::string& argument : Arguments(pid)) {
    // Matches anywhere inside an argument, since a shell's whole line is a single argument.
    if (argument.find(program) != std::string::npos) return true;
    if (!real.empty() && argument.find(real) != std::string::npos) return true;
  }
  return false;
}

}  // namespace ProcessInfo

}  // namespace platform
