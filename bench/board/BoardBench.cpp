// Plays whole games between two instant test engines through the board's
// library, exactly as the program does (files included), and reports the
// board's own time: the game's wall time less the time spent waiting for
// the engines, plus ending the game and writing the files. Engine start-up
// is left out; it is reported separately as the wall time per game.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/BoardRun.h"
#include "board/SignalSetup.h"

namespace {

// Runs the games in a scratch directory, where the files are written.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvix-board-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : ".";
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

void PlayGames(benchmark::State& state, const std::string& whiteMode, const std::string& blackMode, bool whiteUci) {
  board::SignalSetup::IgnoreBrokenPipes();
  ScratchDirectory scratch;
  int64_t ownMicros = 0, plies = 0, games = 0;
  for (auto _ : state) {
    board::BoardOptions options;
    options.pgnPath = "games/game.pgn";
    options.timeControl = "5";
    options.autoflag = true;
    options.first.command = std::string(QUORVIX_TEST_ENGINE) + " " + whiteMode + " " + std::to_string(games + 1);
    options.first.uci = whiteUci;
    options.second.command = std::string(QUORVIX_TEST_ENGINE) + " " + blackMode + " " + std::to_string(games + 2);
    board::BoardRun run(options, {"(benchmark)"});
    run.Execute();
    ownMicros += run.Stats().OwnMicros();
    plies += run.Stats().plies;
    ++games;
  }
  state.counters["plies_per_game"] = static_cast<double>(plies) / games;
  state.counters["board_ms_per_game"] = ownMicros / 1000.0 / games;
  state.counters["board_us_per_move"] = plies ? static_cast<double>(ownMicros) / plies : 0;
}

void BM_CecpGame(benchmark::State& state) { PlayGames(state, "cecp", "cecp", false); }
void BM_UciAgainstCecpGame(benchmark::State& state) { PlayGames(state, "uci", "cecp", true); }

BENCHMARK(BM_CecpGame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UciAgainstCecpGame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
