#pragma once
#include <sys/types.h>

namespace board {

// Process-wide signal dispositions of the board.
class SignalSetup {
 public:
  // An engine that dies while we write to it must not kill the board: the
  // write fails instead and the engine loses.
  static void IgnoreBrokenPipes();
  // A file that may not grow further makes the write fail, and the board
  // reports it, instead of the board being killed half-way through a file.
  static void IgnoreFileSizeLimit();
  // When the board itself is told to end (SIGTERM, SIGINT, SIGHUP), it takes
  // its engines along: not every engine ends when its input closes.
  static void EndChildrenOnTermination();

  // The engines to take along; ChildProcess keeps this list.
  static void RegisterChild(pid_t pid);
  static void ForgetChild(pid_t pid);
};

}  // namespace board
