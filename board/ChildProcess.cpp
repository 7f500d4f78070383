#include "board/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "board/BoardOptions.h"
#include "board/SignalSetup.h"
#include "board/SystemTime.h"

namespace board {

namespace {

int OpenExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);  // close-on-exec by itself
  if (fd >= 0) return static_cast<int>(fd);
#endif
  (void)pid;
  return -1;
}

static_assert(kMaxCpu <= CPU_SETSIZE);

// Runs the board (one thread) on other CPUs for as long as it lives, so
// that a child spawned meanwhile inherits them.
class OwnAffinity {
 public:
  explicit OwnAffinity(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int cpu : cpus)
      if (cpu >= 0 && cpu < kMaxCpu) CPU_SET(cpu, &wanted);
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0 || sched_setaffinity(0, sizeof wanted, &wanted) != 0) {
      failure_ = std::strerror(errno);
      return;
    }
    changed_ = true;
  }
  ~OwnAffinity() {
    if (changed_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  OwnAffinity(const OwnAffinity&) = delete;
  OwnAffinity& operator=(const OwnAffinity&) = delete;
  const std::string& Failure() const { return failure_; }

 private:
  cpu_set_t saved_;
  bool changed_ = false;
  std::string failure_;
};

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) EndWithin(0);
  if (toChild_ >= 0) close(toChild_);
  if (fromChild_ >= 0) close(fromChild_);
  if (exitFd_ >= 0) close(exitFd_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDirectory, const std::vector<int>& cpus) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Spawned rather than forked: the board is not copied for a moment only
  // to be replaced. Nothing but the three standard descriptors reaches the
  // engine (not the debug file, nor anything the board inherited from
  // Quorvix, such as its log), and the board's own signal dispositions are
  // not the engine's business.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int failed = 0;
  {
    // Pinned before it runs: threads an engine makes at once keep the pin.
    const OwnAffinity pinned(cpus);
    pinFailure_ = pinned.Failure();
    failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(input[0]);
  close(output[1]);
  if (failed != 0) {
    close(input[1]);
    close(output[0]);
    return false;
  }
  pid_ = pid;
  SignalSetup::RegisterChild(pid);
  exitFd_ = OpenExitDescriptor(pid);
  toChild_ = input[1];
  fromChild_ = output[0];
  for (int fd : {toChild_, fromChild_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return true;
}

std::string ChildProcess::AllowedCpus() const {
  cpu_set_t set;
  if (pid_ <= 0 || sched_getaffinity(pid_, sizeof set, &set) != 0) return "";
  std::string list;
  for (int cpu = 0; cpu < kMaxCpu; ++cpu)
    if (CPU_ISSET(cpu, &set)) list += (list.empty() ? "" : ",") + std::to_string(cpu);
  return list;
}

bool ChildProcess::Write(const std::string& data) {
  if (toChild_ < 0) return false;
  queued_.append(data);
  while (queuedFrom_ < queued_.size()) {
    const ssize_t n = write(toChild_, queued_.data() + queuedFrom_, queued_.size() - queuedFrom_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the rest waits for room
    if (n <= 0) return false;
    queuedFrom_ += static_cast<size_t>(n);
  }
  if (queuedFrom_ == queued_.size()) {
    queued_.clear();
    queuedFrom_ = 0;
  } else if (queuedFrom_ > (1u << 16) && queuedFrom_ * 2 > queued_.size()) {
    queued_.erase(0, queuedFrom_);
    queuedFrom_ = 0;
  }
  return true;
}

long ChildProcess::Read(char* buffer, size_t size) {
  if (fromChild_ < 0) return 0;
  for (;;) {
    const ssize_t n = read(fromChild_, buffer, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    return 0;  // a read error ends the conversation like end of output
  }
}

void ChildProcess::CloseInput() {
  if (toChild_ >= 0) close(toChild_);
  toChild_ = -1;
  queued_.clear();
  queuedFrom_ = 0;
}

void ChildProcess::EndWithin(int timeoutMs) {
  if (pid_ <= 0) return;
  const int64_t deadline = SystemTime::NowMicros() + int64_t{timeoutMs} * 1000;
  // The child's exit descriptor tells without sleeping when it is gone. Its
  // output is drained meanwhile, so it never blocks on a full pipe; what it
  // still says is dropped.
  char scratch[4096];
  bool outputOpen = fromChild_ >= 0;
  while (!Reap(false)) {
    const int64_t left = deadline - SystemTime::NowMicros();
    if (left <= 0) break;
    struct pollfd polled[2] = {{exitFd_, POLLIN, 0}, {outputOpen ? fromChild_ : -1, POLLIN, 0}};
    // Without an exit descriptor a closed output leaves only looking again
    // in short steps.
    const bool blind = exitFd_ < 0 && !outputOpen;
    const int64_t waitMs = blind ? 1 : (left + 999) / 1000;
    if (poll(polled, 2, static_cast<int>(waitMs)) < 0 && errno != EINTR) break;
    if (polled[1].revents != 0 && Read(scratch, sizeof scratch) == 0) outputOpen = false;
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  Reap(true);
}

bool ChildProcess::Reap(bool wait) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_ || (r < 0 && errno == ECHILD)) {
    SignalSetup::ForgetChild(pid_);
    pid_ = -1;
    if (exitFd_ >= 0) close(exitFd_);
    exitFd_ = -1;
    return true;
  }
  return false;
}

}  // namespace board
