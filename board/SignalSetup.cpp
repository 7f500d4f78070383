#include "board/SignalSetup.h"

#include <csignal>

namespace board {

void SignalSetup::IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace board
