#include "platform/ChildProcess.h"

#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform {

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
  CloseInput();
  if (exitFd_ >= 0) close(exitFd_);
  if (pid_ > 0 && adoptedStamp_.empty() && !HasEnded()) {
    std::lock_guard<std::mutex> lock(orphansMutex);
    orphans.push_back(pid_);
  }
}

bool ChildProcess::Start(const std::string& commandLine, const std::string& workDir, bool withInput) {
  ReapOrphans();
  // Only the program's own output streams: flushing every stream would wait
  // for the lock of stdin, which the console holds while it waits for a line.
  std::fflush(stdout);
  std::fflush(stderr);
  int channel[2] = {-1, -1};
  if (withInput && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) return false;
  // Spawned rather than forked, so the program is not copied for a moment
  // only to be replaced. Nothing of ours reaches the child but /dev/null as
  // its standard descriptors (or its input channel): not the log files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  if (withInput) posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (!withInput) posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDIN_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int failed = -1;
  // A plain command needs no shell to start it: one program start less.
  // Should the program not start, the shell runs the line as always (and
  // says why on the standard error).
  if (const std::optional<std::vector<std::string>> words = Process::PlainWords(commandLine)) {
    std::vector<char*> argv;
    for (const std::string& word : *words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  }
  if (failed != 0) {
    const std::string line = Process::ExecLine(commandLine);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
    failed = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (withInput) close(channel[1]);
  if (failed != 0) {
    if (withInput) close(channel[0]);
    return false;
  }
  pid_ = pid;
  exitFd_ = OpenExitDescriptor(pid);
  if (withInput) input_ = channel[0];
  return true;
}

bool ChildProcess::SendLine(const std::string& line) {
  if (input_ < 0) return false;
  const std::string text = line + "\n";
  ssize_t written;
  do {
    written = send(input_, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (written < 0 && errno == EINTR);
  return written == static_cast<ssize_t>(text.size());
}

void ChildProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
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
  // Process 1 is never one of ours, and a kill of group -1 would reach
  // every process of the user.
  if (pid <= 1 || stamp.empty() || StartStamp(pid) != stamp) return false;
  pid_ = pid;
  adoptedStamp_ = stamp;
  ended_ = false;
  exitFd_ = OpenExitDescriptor(pid);
  // It may have ended between the two looks.
  return !HasEnded();
}

void ChildProcess::EndAll() {
  if (pid_ <= 1 || HasEnded()) return;
  // Our boards lead a session and process group of their own; a group that
  // is not the process's own is never signalled.
  if (getpgid(pid_) != pid_ || kill(-pid_, SIGKILL) != 0) kill(pid_, SIGKILL);
}

bool ChildProcess::StartProgram(const std::vector<std::string>& arguments, const std::string& workDir,
                                const std::string& errorFile) {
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
  if (pid_ <= 1 || ended_) return;
  // An adopted process's id may have passed to another process meanwhile.
  if (!adoptedStamp_.empty() && StartStamp(pid_) != adoptedStamp_) return;
  // The child leads a session of its own, so its group has its number
  // (unless it has not got there yet: then the process alone).
  if (getpgid(pid_) == pid_)
    kill(-pid_, signal);
  else
    kill(pid_, signal);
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
  if (result == pid_) {
    if (WIFEXITED(status))
      exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      exitStatus_ = 128 + WTERMSIG(status);
  }
  return ended_;
}

}  // namespace platform
