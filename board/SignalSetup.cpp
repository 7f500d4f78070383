/*
 * Sets what signals do to the board and holds the process ids that its termination handler kills.
 * The ids sit in a fixed array, as a handler may neither allocate nor lock.
 */
#include "board/SignalSetup.h"

#include <csignal>
#include <initializer_list>

namespace board {

namespace {

constexpr int kMaxChildren = 8;
// Zero marks a free slot. The handler skips it, since kill with pid 0 would signal the board's
// whole process group.
volatile sig_atomic_t gChildren[kMaxChildren] = {};

void KillChildrenAndEnd(int signalNumber) {
  for (int i = 0; i < kMaxChildren; ++i)
    if (gChildren[i] > 0) kill(static_cast<pid_t>(gChildren[i]), SIGKILL);
  // With the default action restored, raising the signal again ends the board by that signal,
  // which its parent can then see.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void SignalSetup::IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void SignalSetup::IgnoreFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

void SignalSetup::EndChildrenOnTermination() {
  for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, KillChildrenAndEnd);
}

void SignalSetup::RegisterChild(pid_t pid) {
  for (int i = 0; i < kMaxChildren; ++i)
    if (gChildren[i] == 0) {
      gChildren[i] = pid;
      return;
    }
}

void SignalSetup::ForgetChild(pid_t pid) {
  for (int i = 0; i < kMaxChildren; ++i)
    if (gChildren[i] == pid) gChildren[i] = 0;
}

}  // namespace board
