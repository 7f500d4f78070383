// Cost of recomputing the standings of a finished round robin. It should grow
// with the number of games (n * (n - 1) / 2), not faster.
#include <benchmark/benchmark.h>
#include "platform/Output.h"
#include "settings/Settings.h"

#include "platform/StdoutCapture.h"
#include "tourney/Tourney.h"

#include <memory>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

std::unique_ptr<Tourney> FinishedRoundRobin(int players) {
  auto tourney = std::make_unique<Tourney>("Bench", Output::Instance(), Settings::Instance());
  tourney->Type = TourneyType::ROUND_ROBIN;
  // Building prints a line per game; keep it off the figures.
  StdoutCapture quiet;
  quiet.Begin("/dev/null");
  for (int i = 1; i <= players; ++i) {
    Player player;
    player.Name = "Engine" + std::to_string(i);
    player.ProgramExe = "engine";
    tourney->AddPlayerToTourney(player);
  }
  tourney->CreateRRGames();
  quiet.End();
  int k = 0;
  for (auto& game : tourney->Games) {
    game->Status = GameStatus::READY;
    const GameResult results[] = {GameResult::WHITE_WIN, GameResult::DRAW, GameResult::BLACK_WIN};
    game->Result = results[k++ % 3];
  }
  return tourney;
}

void BM_RecalculateScores(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  auto tourney = FinishedRoundRobin(players);
  for (auto _ : state) {
    tourney->RecalculateScores();
    benchmark::DoNotOptimize(tourney->Players.front()->SonnebornBerger);
  }
  state.SetComplexityN(static_cast<int64_t>(tourney->Games.size()));
  state.counters["games"] = static_cast<double>(tourney->Games.size());
}

}  // namespace

BENCHMARK(BM_RecalculateScores)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
