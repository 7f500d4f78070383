#include "platform/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>

namespace Process {

namespace {

[[noreturn]] void ExecShell(const std::string& commandLine) {
  CloseInheritedDescriptors();
  execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only the program's own output streams are flushed before a fork: flushing
// every stream would wait for the lock of stdin, which the console thread
// holds for as long as it waits for a typed line.
void FlushOwnOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace

void CloseInheritedDescriptors() {
  if (close_range(3, ~0u, 0) == 0) return;
  const long last = sysconf(_SC_OPEN_MAX);
  for (long fd = 3; fd < (last > 0 ? last : 1024); ++fd) close(static_cast<int>(fd));
}

int RunShell(const std::string& commandLine) {
  FlushOwnOutput();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) ExecShell(commandLine);
  return WaitFor(pid);
}

int RunProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments[0].empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  FlushOwnOutput();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    CloseInheritedDescriptors();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return WaitFor(pid);
}

std::string ShellWord(const std::string& value) {
  const auto literal = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           (c != '\0' && std::strchr("_./:=,+@%-", c) != nullptr);
  };
  if (!value.empty() && std::all_of(value.begin(), value.end(), literal)) return value;
  std::string word = "\"";
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const char next = i + 1 < value.size() ? value[i + 1] : '"';
    const bool escapes = c == '"' || c == '$' || c == '`' ||
                         (c == '\\' && next != '\0' && std::strchr("\"$`\\\n", next) != nullptr);
    if (escapes) word += '\\';
    word += c;
  }
  return word + "\"";
}

}  // namespace Process
