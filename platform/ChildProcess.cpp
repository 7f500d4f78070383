#include "platform/ChildProcess.h"

#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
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
  // Spawned rather than forked, so the program is not copied for a moment
  // only to be replaced. Nothing of ours reaches the child but /dev/null as
  // its standard descriptors: not the log files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  const std::string line = Process::ExecLine(commandLine);
  char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return false;
  pid_ = pid;
  exitFd_ = OpenExitDescriptor(pid);
  return true;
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
  return ended_;
}
