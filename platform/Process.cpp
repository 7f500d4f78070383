#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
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

bool StartDetached(const std::string& commandLine) {
  FlushOwnOutput();
  // A double fork leaves the game's process to init, so no zombie waits for us.
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      if (devnull > STDERR_FILENO) close(devnull);
    }
    signal(SIGPIPE, SIG_DFL);
    ExecShell(commandLine);
  }
  return WaitFor(pid) == 0;
}

}  // namespace Process
