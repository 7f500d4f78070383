// Plays many simulated SPRT matches between engines of a known Elo difference
// and counts how often each hypothesis is accepted. Where the true difference
// is elo0, accepting H1 is an error that should happen at most alpha of the
// time; where it is elo1, accepting H0 should happen at most beta of the time.
//
//   quorvix_sprt_simulation [--tests N] [--threads T] [--seed S] [--pairs]
//
// Every match draws from its own generator, seeded from the seed, the
// configuration and the match's number, so the figures do not depend on the
// number of threads. --pairs plays pairs of games (the pentanomial form)
// instead of single games.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "tables/EloStats.h"
#include "tables/Sprt.h"

using namespace tables;

namespace {

struct Options {
  int tests = 10000;
  int threads = 2;
  uint64_t seed = 20261216;
  bool pairs = false;
};

struct Config {
  double elo0;
  double elo1;
  double drawRate;
  double trueElo;
};

struct Outcome {
  bool decided = false;
  bool h1 = false;
  int64_t games = 0;
};

// A match that reaches this many games without a decision is counted as undecided.
constexpr int64_t kMaxGames = 4'000'000;

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// xoshiro256** : fast, and good enough for drawing game results.
class Random {
 public:
  explicit Random(uint64_t seed) {
    for (uint64_t& word : state_) word = SplitMix(seed);
  }
  double Uniform() { return (Next() >> 11) * 0x1.0p-53; }

 private:
  static uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    const uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }
  std::array<uint64_t, 4> state_{};
};

// One game from the first engine's side: 0 loss, 1 draw, 2 win. The draw rate
// is fixed and the wins make up the expected score: w = s - d/2.
struct GameModel {
  double loss;
  double lossOrDraw;
  int Play(Random& random) const {
    const double u = random.Uniform();
    return u < loss ? 0 : u < lossOrDraw ? 1 : 2;
  }
};

GameModel ModelOf(const Config& config) {
  const double score = EloStats::ScoreFromElo(config.trueElo);
  const double loss = 1.0 - score - config.drawRate / 2.0;
  return {loss, loss + config.drawRate};
}

Outcome PlayMatch(const Config& config, bool pairs, uint64_t seed) {
  const GameModel model = ModelOf(config);
  const Sprt::Hypotheses test{config.elo0, config.elo1, 0.05, 0.05};
  const double lower = Sprt::LowerBound(test);
  const double upper = Sprt::UpperBound(test);
  Random random(seed);
  std::array<int32_t, 3> games{};  // losses, draws, wins
  EloStats::PairCounts pairCounts{};
  Outcome outcome;
  while (outcome.games < kMaxGames) {
    double llr = 0.0;
    if (pairs) {
      ++pairCounts[model.Play(random) + model.Play(random)];
      outcome.games += 2;
      llr = Sprt::PairsLogLikelihoodRatio(pairCounts, test);
    } else {
      ++games[model.Play(random)];
      outcome.games += 1;
      llr = Sprt::GamesLogLikelihoodRatio(games[2], games[1], games[0], test);
    }
    if (llr >= upper || llr <= lower) {
      outcome.decided = true;
      outcome.h1 = llr >= upper;
      break;
    }
  }
  return outcome;
}

struct Tally {
  int h1 = 0;
  int h0 = 0;
  int undecided = 0;
  int64_t games = 0;
};

Tally RunConfig(const Config& config, size_t index, const Options& options) {
  std::vector<Outcome> outcomes(options.tests);
  std::atomic<int> nextTest{0};
  auto worker = [&] {
    for (int t = nextTest++; t < options.tests; t = nextTest++) {
      uint64_t mix = options.seed ^ (uint64_t(index) << 40) ^ uint64_t(t);
      outcomes[t] = PlayMatch(config, options.pairs, SplitMix(mix));
    }
  };
  std::vector<std::thread> threads;
  for (int i = 1; i < options.threads; ++i) threads.emplace_back(worker);
  worker();
  for (std::thread& thread : threads) thread.join();
  Tally tally;
  for (const Outcome& outcome : outcomes) {
    tally.games += outcome.games;
    if (!outcome.decided) {
      ++tally.undecided;
    } else if (outcome.h1) {
      ++tally.h1;
    } else {
      ++tally.h0;
    }
  }
  return tally;
}

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--pairs") == 0) {
      options.pairs = true;
    } else if (std::strcmp(argv[i], "--tests") == 0 && hasValue) {
      options.tests = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && hasValue) {
      options.threads = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      return false;
    }
  }
  return options.tests > 0 && options.threads > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: quorvix_sprt_simulation [--tests N] [--threads T] [--seed S] [--pairs]\n");
    return 2;
  }
  std::printf("%d simulated matches per row, %s, alpha = beta = 5%%, seed %llu\n\n", options.tests,
              options.pairs ? "pairs of games" : "single games", static_cast<unsigned long long>(options.seed));
  std::printf(
      "| bounds | draws | true Elo | H1 accepted | H0 accepted | undecided | error "
      "| mean games |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  size_t index = 0;
  for (const auto& [elo0, elo1] : {std::pair{0.0, 5.0}, std::pair{0.0, 10.0}, std::pair{0.0, 50.0}}) {
    for (double drawRate : {0.4, 0.7}) {
      for (double trueElo : {elo0, elo1}) {
        const Config config{elo0, elo1, drawRate, trueElo};
        const Tally tally = RunConfig(config, index++, options);
        const double h1 = 100.0 * tally.h1 / options.tests;
        const double h0 = 100.0 * tally.h0 / options.tests;
        // Under H0 the error is accepting H1 (alpha), under H1 accepting H0 (beta).
        const bool underH0 = trueElo == elo0;
        std::printf("| %g..%g | %.1f | %g | %.2f%% | %.2f%% | %d | %s %.2f%% | %.0f |\n", elo0, elo1, drawRate, trueElo,
                    h1, h0, tally.undecided, underH0 ? "alpha" : "beta", underH0 ? h1 : h0,
                    double(tally.games) / options.tests);
        std::fflush(stdout);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  std::printf("\n%.1f s on %d thread%s, %.1f s of processor time\n", seconds, options.threads,
              options.threads == 1 ? "" : "s", cpuSeconds);
  return 0;
}
