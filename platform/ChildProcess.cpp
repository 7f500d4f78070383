#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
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
  if (pid_ > 0 && adoptedStamp_.empty() && !HasEnded()) {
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

std::string ChildProcess::StartStamp(pid_t pid) {
  if (pid <= 0) return std::string();
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return std::string();
  // The command name in parentheses may hold blanks; the fields after it
  // are the state (3rd) and, 19 fields on, the start time (22nd).
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::string();
  std::istringstream fields(text.substr(close + 1));
  std::string state;
  fields >> state;
  // A zombie has ended; only its parent has not looked yet.
  if (state == "Z" || state == "X") return std::string();
  std::string field;
  for (int i = 4; i <= 22 && (fields >> field); ++i) {
  }
  return fields ? field : std::string();
}

bool ChildProcess::Adopt(pid_t pid, const std::string& stamp) {
  if (pid <= 0 || stamp.empty() || StartStamp(pid) != stamp) return false;
  pid_ = pid;
  adoptedStamp_ = stamp;
  ended_ = false;
  exitFd_ = OpenExitDescriptor(pid);
  // It may have ended between the two looks.
  return !HasEnded();
}

void ChildProcess::EndAll() {
  if (pid_ <= 0 || HasEnded()) return;
  // Our boards lead a session and process group of their own.
  if (kill(-pid_, SIGKILL) != 0) kill(pid_, SIGKILL);
}

bool ChildProcess::HasEnded() {
  if (pid_ <= 0 || ended_) return ended_ || pid_ <= 0;
  if (!adoptedStamp_.empty()) {
    ended_ = StartStamp(pid_) != adoptedStamp_;
    return ended_;
  }
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  // A child that is not ours any more (reaped elsewhere) has ended as well.
  if (result == pid_ || (result < 0 && errno == ECHILD)) ended_ = true;
  return ended_;
}
