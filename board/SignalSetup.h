#pragma once

namespace board {

// Process-wide signal dispositions of the board.
class SignalSetup {
 public:
  // An engine that dies while we write to it must not kill the board: the
  // write fails instead and the engine loses.
  static void IgnoreBrokenPipes();
};

}  // namespace board
