#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "board/BoardOptions.h"
#include "board/KeptEngines.h"

namespace board {

// The games one board plays: the first from its command line and, when an
// engine of a game may be kept (/reuse, /reuse2), each next game from a
// line of options read from the input, until the input ends or a game's
// files could not be written. Engines asked for again play on; the rest
// are ended when a game does not need them, and all at the end.
class BoardSeries {
 public:
  // `timesPath` (may be null): where each game's moments are appended, for
  // the turnaround benchmark.
  BoardSeries(std::istream& input, const char* timesPath) : input_(input), timesPath_(timesPath) {}

  // Plays the games; the exit status of the program (that of the last game).
  int Play(std::vector<std::string> args, int64_t startedAt);

 private:
  int PlayOne(const std::vector<std::string>& args, BoardOptions options, int64_t startedAt);

  std::istream& input_;
  const char* timesPath_;
  KeptEngines kept_;
};

}  // namespace board
