#include "platform/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {

namespace Terminal {

namespace {

termios savedModes;
bool modesSaved = false;

void RestoreAndEnd(int signalNumber) {
  if (modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void Handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

// The pipe from the Ctrl-C handler to WaitForInterrupt: 'i' for a Ctrl-C,
// 's' to stop waiting.
int interruptPipe[2] = {-1, -1};
bool interruptCaught = false;

void NoteInterrupt(int signalNumber) {
  const int saved = errno;
  const char note = 'i';
  [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &note, 1);
  // A second Ctrl-C ends the program, even while it is busy quitting.
  Handle(signalNumber, RestoreAndEnd);
  errno = saved;
}

}  // namespace

bool IsInteractive() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

bool WaitForInput(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, milliseconds) > 0;
}

long ReadInput(char* buffer, size_t size) {
  for (;;) {
    ssize_t n = read(STDIN_FILENO, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

void RestoreModesOnSignals() {
  if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return;
  modesSaved = true;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (s == SIGINT && interruptCaught) continue;  // it ends the program the second time
    struct sigaction action {};
    action.sa_handler = RestoreAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

void CatchInterrupt() {
  // A program started with Ctrl-C ignored (in the background of a shell)
  // keeps ignoring it.
  struct sigaction current {};
  if (interruptCaught || sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  if (pipe2(interruptPipe, O_CLOEXEC) != 0) return;
  fcntl(interruptPipe[1], F_SETFL, O_NONBLOCK);
  interruptCaught = true;
  Handle(SIGINT, NoteInterrupt);
}

bool WaitForInterrupt() {
  if (!interruptCaught) return false;
  for (;;) {
    char note = 0;
    const ssize_t n = read(interruptPipe[0], &note, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 && note == 'i';
  }
}

void StopWaitingForInterrupt() {
  if (!interruptCaught) return;
  const char note = 's';
  [[maybe_unused]] const ssize_t written = write(interruptPipe[1], &note, 1);
}

}  // namespace Terminal

}  // namespace platform
