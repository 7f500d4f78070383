// quorvix-board: the headless referee Quorvix starts for a game (or, with
// engines kept between games, for a series of games).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "board/BoardSeries.h"
#include "board/CommandLine.h"
#include "board/GameViewer.h"
#include "board/SignalSetup.h"
#include "board/SystemTime.h"

int main(int argc, char** argv) {
  const int64_t startedAt = board::SystemTime::NowMicros();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (board::CommandLine::WantsUsage(args)) {
    // Run without arguments it would play a game of no engines: say how to use it instead.
    std::cout << board::CommandLine::Usage();
    return 2;
  }
  const board::BoardOptions options = board::CommandLine::Parse(args);
  if (options.viewOnly) return board::GameViewer::Show(options.files, std::cout);
  board::SignalSetup::IgnoreBrokenPipes();
  board::SignalSetup::IgnoreFileSizeLimit();
  board::SignalSetup::EndChildrenOnTermination();
  // bench/game-turnaround.sh asks for the moments of every game.
  board::BoardSeries series(std::cin, std::getenv("QUORVIX_BOARD_TIMES"));
  return series.Play(args, startedAt);
}
