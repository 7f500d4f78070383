// Plays a few games with the fake board and prints, for every game after the
// first, the time from the previous game's end-of-game line to the moment the
// Runner wrote this game's run file, next to the fixed waits the Runner is
// meant to spend there (the after-game wait plus up to two Runner intervals:
// one until the end line is seen, one until the next pass starts the game).
// The moments are the files' own modification times (the kept debug file of
// the previous game, and a copy of the run file the board makes with -p), so
// the start-up time of the board's processes does not count.
//
// Usage: QUORVIX_TIME_SCALE=0.01 quorvix_running_bench [games]
// (the end-of-game line comes 0.3 s after a game's start, so the scaled wait
// after the start must be shorter than that for the figures to mean this).
#include <unistd.h>
#include "platform/Output.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/Output.h"
#include "running/OpeningPlan.h"
#include "running/Runner.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/Spooler.h"
#include "settings/Settings.h"
#include "tourney/Player.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

bool AllReady(Tourney& tourney) {
  std::lock_guard<std::recursive_mutex> lock(tourney.Mutex());
  for (auto& game : tourney.Games)
    if (game->Status != GameStatus::READY) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The boards write their end-of-game line 0.3 s after the rest, later than
  // the scaled wait after a game start, so the Runner is already watching.
  setenv("FAKE_BOARD_DELAY", "0.3", 0);
  setenv("FAKE_BOARD_KEEP_RUN_FILES", "1", 1);
  const int games = argc > 1 ? std::max(2, std::atoi(argv[1])) : 4;
  char pattern[] = "/tmp/quorvix-runner-bench-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  Settings& settings = Settings::Instance();
  settings.WinboardPath = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
  settings.RunnerInterval = 100;
  settings.SaveDebugFiles = Settings::DebugFiles::ALWAYS;

  OpeningPlan openings;
  RunningContext context{Output::Instance(), settings, openings};
  context.timeScale = RunnerTiming::ScaleFromEnvironment();
  Tourney tourney("Bench", Output::Instance(), settings);
  {
    std::lock_guard<std::recursive_mutex> lock(tourney.Mutex());
    tourney.FilesPath = dir + "/";
    tourney.PgnFile = dir + "/bench.pgn";
    for (const char* name : {"Alpha", "Beta"}) {
      Player player;
      player.Name = name;
      player.ProgramExe = "latedebug";
      tourney.AddPlayerToTourney(player);
    }
    for (int i = 0; i < games; ++i) {
      tourney.AddGame(1 + i % 2, 2 - i % 2, 1, 1);
      Spooler::SpoolGame(tourney, tourney.LastGameNumber, context);
    }
  }
  Runner runner(tourney, context);
  runner.SwitchOn();
  while (!AllReady(tourney)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  runner.Stop();

  // Seconds from the first game's start (its run file copy) to the file's
  // last change; -1 when the file is missing.
  const auto moment = [&](const std::string& name) {
    std::error_code ec, firstEc;
    const auto first = std::filesystem::last_write_time(dir + "/g1.PGN.bat", firstEc);
    const auto time = std::filesystem::last_write_time(dir + "/" + name, ec);
    return ec || firstEc ? -1.0 : std::chrono::duration<double>(time - first).count();
  };
  const double scale = context.timeScale;
  const double fixedWait = context.Scaled(settings.GameEndWait) / 1000.0;
  const double interval = settings.RunnerInterval / 1000.0;
  std::printf("\nTime scale %g, RunnerInterval %.3f s, after-game wait %.3f s\n", scale, interval, fixedWait);
  std::printf("%-6s %12s %12s\n", "game", "gap (s)", "beyond (s)");
  double worst = 0;
  for (int number = 2; number <= games; ++number) {
    const double ended = moment("g" + std::to_string(number - 1) + ".debug");
    const double started = moment("g" + std::to_string(number) + ".PGN.bat");
    if (ended < 0 || started < 0) continue;
    const double gap = started - ended;
    const double beyond = gap - fixedWait - 2 * interval;
    worst = std::max(worst, beyond);
    std::printf("%-6d %12.3f %12.3f\n", number, gap, beyond);
  }
  std::printf("Most time beyond the fixed waits and two intervals: %.3f s\n", worst);
  std::error_code ec;
  std::filesystem::current_path("/tmp", ec);
  if (!std::getenv("QUORVIX_BENCH_KEEP")) std::filesystem::remove_all(dir, ec);
  return 0;
}
