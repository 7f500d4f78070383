#include "board/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "board/SignalSetup.h"
#include "board/SystemTime.h"

namespace board {

ChildProcess::~ChildProcess() {
  if (pid_ > 0) EndWithin(0);
  if (toChild_ >= 0) close(toChild_);
  if (fromChild_ >= 0) close(fromChild_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDirectory) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  // Everything the child needs is prepared before fork, so the child only
  // makes async-signal-safe calls.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    // The board's own dispositions are not the engine's business.
    for (int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  if (pid < 0) {
    close(input[1]);
    close(output[0]);
    return false;
  }
  pid_ = pid;
  SignalSetup::RegisterChild(pid);
  toChild_ = input[1];
  fromChild_ = output[0];
  fcntl(fromChild_, F_SETFL, fcntl(fromChild_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool ChildProcess::Write(const std::string& data) {
  if (toChild_ < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(toChild_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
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
}

void ChildProcess::EndWithin(int timeoutMs) {
  if (pid_ <= 0) return;
  const int64_t deadline = SystemTime::NowMicros() + int64_t{timeoutMs} * 1000;
  // Waiting for the end of its output is how we learn without sleeping that
  // it exited; anything it still says is dropped.
  char scratch[4096];
  while (fromChild_ >= 0) {
    const int64_t left = (deadline - SystemTime::NowMicros()) / 1000;
    if (left <= 0) break;
    struct pollfd p {fromChild_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    if (Read(scratch, sizeof scratch) == 0) break;
  }
  if (Reap(false)) return;
  if (fromChild_ >= 0 && SystemTime::NowMicros() < deadline) {
    // Output closed but the process lingers: give it the rest of the time.
    while (SystemTime::NowMicros() < deadline && !Reap(false)) {
      struct pollfd none {-1, 0, 0};
      poll(&none, 0, 5);
    }
    if (pid_ <= 0) return;
  }
  kill(pid_, SIGKILL);
  Reap(true);
}

bool ChildProcess::Reap(bool wait) {
  int status = 0;
  const pid_t r = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (r == pid_ || (r < 0 && errno == ECHILD)) {
    SignalSetup::ForgetChild(pid_);
    pid_ = -1;
    return true;
  }
  return false;
}

}  // namespace board
