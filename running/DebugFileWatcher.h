#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace running {

class RunnerFiles;

// Watches the board's debug file for its end-of-game line ("gameends" at the
// start of a line, case ignored), reading on from where the last look ended.
// The first five lines of the file never count, and neither does text far
// into a long line. What collection needs of the file is kept as it is read,
// so the file is never opened again for it: the end-of-game line itself
// ("GameEnds(RESULT, REASON)") and the board's notes about engine options it
// could not set.
class DebugFileWatcher {
 public:
  enum class Outcome { CannotOpen, NotYet, GameEnded };

  static constexpr int kDroppedLines = 5;
  // The file is read in pieces of this size, never held whole.
  static constexpr size_t kPiece = 1024 * 1024;

  // Starts over at the beginning of the file.
  void Reset() {
    position_ = 0;
    atLineStart_ = true;
    endLine_.clear();
    optionNotes_.clear();
  }
  int64_t Position() const { return position_; }

  // The end-of-game line once it is found (without its line break; as much
  // of it as was written then), else "".
  const std::string& EndLine() const { return endLine_; }
  // The lines read that begin "Engine option of", each with its line break.
  const std::string& OptionNotes() const { return optionNotes_; }

  // One look at the file. The remembered position only moves past complete
  // lines, so a line the board is still writing is read again whole next
  // time, and the five dropped lines are counted only once they are all there.
  Outcome Check(RunnerFiles& files, const std::string& path);
  // The same on the disk.
  Outcome Check(const std::string& path);

 private:
  int64_t position_ = 0;
  bool atLineStart_ = true;
  std::string endLine_;
  std::string optionNotes_;
};

}  // namespace running
