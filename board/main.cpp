// quorvix-board: the headless referee Quorvix starts once per game.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "board/BoardRun.h"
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
  board::BoardOptions options = board::CommandLine::Parse(args);
  if (options.viewOnly) return board::GameViewer::Show(options.files, std::cout);
  board::SignalSetup::IgnoreBrokenPipes();
  board::SignalSetup::IgnoreFileSizeLimit();
  board::SignalSetup::EndChildrenOnTermination();
  board::BoardRun run(std::move(options), args);
  const int status = run.Execute();
  // bench/game-turnaround.sh asks for the moments of every game.
  if (const char* times = std::getenv("QUORVIX_BOARD_TIMES")) run.AppendTimes(times, startedAt);
  return status;
}
