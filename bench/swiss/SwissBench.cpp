// Plays simulated swiss tourneys: every round is paired by the automatic
// round driver at the default time limit, then every game gets a random
// result. Prints the pairing time of each round, the time-outs, and whether
// any pairing was repeated or any player left without a game.
//
//   quorvix_swiss_bench [--forgetful] [--uncut] [seed [players rounds]...]
// Without field sizes it plays 100 players over 9 rounds and 1000 players
// over 11 rounds. --forgetful makes the pairer search without remembering
// failed steps, --uncut without skipping the calls that cannot succeed (for
// comparison: wherever no time-out intervenes, the pairings are the same).
#include "SimulatedTourney.h"
#include "platform/Clock.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/SwissPairer.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

struct Field {
  int players;
  int rounds;
};

struct RoundFigures {
  double milliseconds = 0;
  int timeouts = 0;
  bool paired = false;
};

bool rememberFailures = true;
bool useCuts = true;

bool PlayTourney(const Field& field, unsigned seed) {
  std::unique_ptr<Tourney> owned = MakeSimulatedTourney(field.players, field.rounds);
  Tourney& tourney = *owned;
  SwissPairer pairer(tourney, Output::Instance());
  pairer.Tuning.rememberFailures = rememberFailures;
  pairer.Tuning.useCuts = useCuts;
  SwissRound driver(tourney, pairer, Output::Instance(), SwissOptions::From(Settings::Instance()));
  std::mt19937 random(seed);
  std::set<std::pair<int, int>> met;
  std::vector<RoundFigures> figures;
  std::string fault;
  bool sound = true;

  for (int round = 1; round <= field.rounds && sound; ++round) {
    tourney.CurrentRound = round;
    RoundFigures f;
    const int timeoutsBefore = pairer.TimeoutCount();
    const size_t gamesBefore = tourney.Games.size();
    const double start = Clock::SteadySeconds();
    driver.PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
    f.milliseconds = (Clock::SteadySeconds() - start) * 1000.0;
    f.timeouts = pairer.TimeoutCount() - timeoutsBefore;
    f.paired = tourney.Games.size() > gamesBefore;
    figures.push_back(f);
    if (!f.paired) {
      fault = "round " + std::to_string(round) + " not paired";
      sound = false;
      break;
    }
    sound = CheckRound(tourney, round, met, fault);
    PlayRound(tourney, round, random);
  }

  std::fprintf(stderr, "%d players, %d rounds, seed %u\n", field.players, field.rounds, seed);
  int timeouts = 0;
  for (size_t i = 0; i < figures.size(); ++i) {
    std::fprintf(stderr, "  round %2zu: %10.3f ms%s%s\n", i + 1, figures[i].milliseconds,
                 figures[i].timeouts ? "  TIME-OUT x" : "",
                 figures[i].timeouts ? std::to_string(figures[i].timeouts).c_str() : "");
    timeouts += figures[i].timeouts;
  }
  std::fprintf(stderr, "  calls cut: %lld\n", static_cast<long long>(pairer.CutCount()));
  std::fprintf(stderr, "  time-outs: %d; %s\n", timeouts,
               sound ? "every round paired, no pairing repeated" : fault.c_str());
  return sound && timeouts == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own messages (games added, brackets created) are not the
  // figures; QUORVIX_BENCH_VERBOSE keeps them on standard output.
  if (!std::getenv("QUORVIX_BENCH_VERBOSE") && !std::freopen("/dev/null", "w", stdout)) return 2;
  for (; argc > 1 && std::string(argv[1]).starts_with("--"); --argc, ++argv) {
    if (std::string(argv[1]) == "--forgetful") rememberFailures = false;
    if (std::string(argv[1]) == "--uncut") useCuts = false;
  }
  const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1;
  std::vector<Field> fields;
  for (int i = 2; i + 1 < argc; i += 2) fields.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1])});
  if (fields.empty()) fields = {{100, 9}, {1000, 11}};
  std::fprintf(stderr, "time limit per pairing attempt: %d s\n", Settings::Instance().SwissPairTimeout);
  bool allGood = true;
  for (const Field& field : fields) allGood = PlayTourney(field, seed) && allGood;
  return allGood ? 0 : 1;
}
