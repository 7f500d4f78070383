#pragma once

#include <cstdint>
#include <string>

namespace running {

// The note a board's directory keeps of the board playing there, so that a
// later run of the program finds a board that outlived an earlier one (after
// a kill or a crash) instead of starting the same game beside it.
struct BoardRecord {
  static constexpr const char* kFileName = "QuorvixBoard.pid";

  long pid = 0;
  // The process's start stamp (ChildProcess::StartStamp).
  std::string stamp;
  int32_t gameNumber = 0;
  // The game's own PGN file, absolute.
  std::string gameFile;

  // In `dir` (ending with '/').
  static bool Write(const std::string& dir, const BoardRecord& record);
  // False when there is none or it cannot be read.
  static bool Read(const std::string& dir, BoardRecord& record);
  static void Remove(const std::string& dir);
};

}  // namespace running
