#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace board {

// The debug file ("winboard.debug"): a header, the traffic with both
// engines, and last the line telling how the game ended. Quorvix reads it
// while the game runs, so lines are buffered only until the board next
// waits for an engine (Flush), never longer. Every text becomes exactly one
// line: control characters (a carriage return too) are written as \xNN, so
// nothing an engine sends can start a line of its own. A line that comes
// many times in a row (an engine repeating a draw offer thousands of times)
// is written kRepeatsWritten times; a line after the repeats says how many
// more were left out.
class DebugLog {
 public:
  // An empty path makes a log that writes nothing (benchmarks, tests).
  explicit DebugLog(const std::string& path);
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog();

  bool IsOpen() const { return file_ != nullptr; }
  // The file could not be made, or a write to it failed.
  bool Failed() const { return failed_; }
  void Line(const std::string& text);
  void Flush();
  // `text` with its control characters other than tab written as \xNN.
  static std::string Printable(const std::string& text);

  static constexpr uint64_t kRepeatsWritten = 3;

 private:
  void Write(const std::string& line);
  // Notes the repeats of the last line that were left out.
  void NoteLeftOut();

  FILE* file_ = nullptr;
  bool failed_ = false;
  std::string last_;      // the last line written
  uint64_t repeats_ = 0;  // how many times it came again
};

}  // namespace board
