#include "platform/Terminal.h"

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
    struct sigaction action {};
    action.sa_handler = RestoreAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

}  // namespace Terminal

}  // namespace platform
