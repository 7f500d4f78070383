#pragma once

#include <string>

namespace running {

// Watches the board's debug file for its end-of-game line ("gameends" at the
// start of a line, case ignored), reading on from where the last look ended.
// The first five lines of the file never count, and neither does text far
// into a long line.
class DebugFileWatcher {
 public:
  enum class Outcome { CannotOpen, NotYet, GameEnded };

  static constexpr int kDroppedLines = 5;

  // Starts over at the beginning of the file.
  void Reset() {
    position_ = 0;
    atLineStart_ = true;
  }
  long Position() const { return position_; }

  // One look at the file. The remembered position only moves past complete
  // lines, so a line the board is still writing is read again whole next
  // time, and the five dropped lines are counted only once they are all there.
  Outcome Check(const std::string& path);

 private:
  long position_ = 0;
  bool atLineStart_ = true;
};

}  // namespace running
