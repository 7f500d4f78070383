#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Children that ended unseen are reaped later, so that none stays a zombie
// for the life of the program.
std::mutex orphansMutex;
std::vector<pid_t> orphans;

void ReapOrphans() {
  std::lock_guard<std::mutex> lock(orphansMutex);
  for (size_t i = 0; i < orphans.size();) {
    if (waitpid(orphans[i], nullptr, WNOHANG) != 0) {
      orphans[i] = orphans.back();
      orphans.pop_back();
    } else {
      ++i;
    }
  }
}

int OpenExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  (void)pid;
  return -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (exitFd_ >= 0) close(exitFd_);
  if (pid_ > 0 && !HasEnded()) {
    std::lock_guard<std::mutex> lock(orphansMutex);
    orphans.push_back(pid_);
  }
}

bool ChildProcess::Start(const std::string& commandLine, const std::string& workDir) {
  ReapOrphans();
  // Only the program's own output streams: flushing every stream would wait
  // for the lock of stdin, which the console holds while it waits for a line.
  std::fflush(stdout);
  std::fflush(stderr);
  const char* dir = workDir.empty() ? nullptr : workDir.c_str();
  const char* line = commandLine.c_str();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    setsid();
    if (dir != nullptr && chdir(dir) != 0) _exit(127);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      if (devnull > STDERR_FILENO) close(devnull);
    }
    signal(SIGPIPE, SIG_DFL);
    execl("/bin/sh", "sh", "-c", line, static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  exitFd_ = OpenExitDescriptor(pid);
  return true;
}

bool ChildProcess::StartProgram(const std::vector<std::string>& arguments,
                                const std::string& workDir, const std::string& errorFile) {
  if (arguments.empty()) return false;
  ReapOrphans();
  std::fflush(stdout);
  std::fflush(stderr);
  // Everything the child needs is made before the fork.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const char* dir = workDir.empty() ? nullptr : workDir.c_str();
  const char* errorPath = errorFile.empty() ? "/dev/null" : errorFile.c_str();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    setsid();
    if (dir != nullptr && chdir(dir) != 0) _exit(127);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      if (devnull > STDERR_FILENO) close(devnull);
    }
    const int errorFd = open(errorPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (errorFd >= 0) {
      dup2(errorFd, STDERR_FILENO);
      if (errorFd > STDERR_FILENO) close(errorFd);
    }
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  pid_ = pid;
  exitFd_ = OpenExitDescriptor(pid);
  return true;
}

void ChildProcess::Signal(int signal) const {
  if (pid_ <= 0 || ended_) return;
  // The child leads a session of its own, so its group has its number.
  kill(-pid_, signal);
}

bool ChildProcess::HasEnded() {
  if (pid_ <= 0 || ended_) return ended_ || pid_ <= 0;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  // A child that is not ours any more (reaped elsewhere) has ended as well.
  if (result == pid_ || (result < 0 && errno == ECHILD)) ended_ = true;
  if (result == pid_) {
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) exitStatus_ = 128 + WTERMSIG(status);
  }
  return ended_;
}
