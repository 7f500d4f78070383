// Writing the tables of a finished round robin of many players: the grid
// cells come from each player's own games, so the cost stays near the number
// of games rather than cells times games.
#include "platform/Output.h"
#include "platform/StdoutCapture.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tourney/Tourney.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace tables;

namespace {

// Each player meets every higher number once, the lower number as White, so n players give n * (n
// - 1) / 2 games.
std::unique_ptr<Tourney> FinishedRoundRobin(int players) {
  auto tourney = std::make_unique<Tourney>("Bench", Output::Instance(), Settings::Instance());
  tourney->Type = TourneyType::ROUND_ROBIN;
  StdoutCapture quiet;  // adding players and games reports every one
  quiet.Begin("/dev/null");
  for (int i = 1; i <= players; ++i) {
    Player player;
    player.Name = "Engine number " + std::to_string(i);
    tourney->AddPlayerToTourney(player);
  }
  int round = 1;
  for (int white = 1; white <= players; ++white) {
    for (int black = white + 1; black <= players; ++black) {
      tourney->AddGame(white, black, round, 1);
      Game& game = *tourney->Games.back();
      game.Status = GameStatus::READY;
      // The result follows from the two numbers alone, so repeated runs write the same table: 1
      // against 2 gives 13 % 5 = 3, a Black win; 1 against 4 gives 19 % 5 = 4, a draw.
      const int pick = (white * 7 + black * 3) % 5;
      game.Result = pick < 2 ? GameResult::WHITE_WIN : pick < 4 ? GameResult::BLACK_WIN : GameResult::DRAW;
    }
  }
  quiet.End();
  return tourney;
}

void WriteTables(benchmark::State& state, bool html) {
  const int players = static_cast<int>(state.range(0));
  auto tourney = FinishedRoundRobin(players);
  ResultTable table(*tourney, Output::Instance(), Settings::Instance());
  table.HTML = html;
  const std::string path =
      (std::filesystem::temp_directory_path() / (html ? "quorvix_bench.htm" : "quorvix_bench.txt")).string();
  // Only the writing is timed; the tourney and the table object are built once, before the loop.
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.WriteTable(path));
  }
  state.counters["games"] = static_cast<double>(tourney->Games.size());
  // The size has to be read before the file is removed, since file_size throws on a missing file.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  // remove just returns false for a picture that does not exist, so one list does for both
  // formats.
  for (const char* picture : {"break.gif", "full.gif", "half.gif"}) {
    std::filesystem::remove(std::filesystem::temp_directory_path() / picture);
  }
}

void BM_TextTable(benchmark::State& state) { WriteTables(state, false); }
void BM_HtmlTable(benchmark::State& state) { WriteTables(state, true); }

// 50 players make 1225 games and 200 make 19900, about 16 times as many; a time that grows much
// faster is out of step with the games.
BENCHMARK(BM_TextTable)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlTable)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
