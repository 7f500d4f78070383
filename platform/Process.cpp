#include "platform/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace Process {

namespace {

[[noreturn]] void ExecShell(const std::string& commandLine) {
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

int RunShell(const std::string& commandLine) {
  FlushOwnOutput();
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) ExecShell(commandLine);
  return WaitFor(pid);
}

}  // namespace Process
