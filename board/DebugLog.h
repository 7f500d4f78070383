#pragma once
#include <cstdio>
#include <string>

namespace board {

// The debug file ("winboard.debug"): a header, the traffic with both
// engines, and last the line telling how the game ended. Quorvix reads it
// while the game runs, so lines are buffered only until the board next
// waits for an engine (Flush), never longer.
class DebugLog {
 public:
  // An empty path makes a log that writes nothing (benchmarks, tests).
  explicit DebugLog(const std::string& path);
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  ~DebugLog();

  bool IsOpen() const { return file_ != nullptr; }
  void Line(const std::string& text);
  void Flush();

 private:
  FILE* file_ = nullptr;
};

}  // namespace board
