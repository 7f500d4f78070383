#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

  // Whether the process the record names is a board this program started in
  // `dir`, not merely a live process: still the one of the record's start
  // stamp, never process 1, leading a session and process group of its own
  // (as every board does), working in `dir` and running one of `programs`.
  // The record is a file anyone may have written or left stale.
  bool NamesBoardIn(const std::string& dir, const std::vector<std::string>& programs) const;
  // Whether the process the record names still runs (whatever it is).
  bool NamesLiveProcess() const;
};

}  // namespace running
