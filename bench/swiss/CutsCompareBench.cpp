// Pairs every round's state of a simulated swiss tourney twice on the first
// bracket layout: by the search without its cuts (within a time limit) and
// with them. Prints both times and whether the pairs are the same; a state
// the uncut search does not finish is counted as unknown. The tourney goes
// on with the pairing of the cut search.
//
//   quorvix_swiss_cuts_compare SEED PLAYERS ROUNDS [UNCUT_LIMIT_SECONDS]
// Exits with 1 when any state was paired differently.
#include "SimulatedTourney.h"
#include "platform/Clock.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Bracket.h"
#include "tourney/SwissPairer.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

using Pairs = std::set<std::pair<int32_t, int32_t>>;

Pairs ChainPairs(const SwissPairer& pairer) {
  Pairs pairs;
  for (const Bracket* b = pairer.Chain().First(); b; b = b->Next)
    for (const BracketEntry& e : b->Entries)
      if (e.IsPresent() && e.Partner > 0) pairs.insert(std::minmax(e.PlayerNumber, e.Partner));
  return pairs;
}

// Pairs the round's brackets afresh; returns the seconds it took.
double PairOnce(SwissPairer& pairer, bool useCuts, int32_t limit, bool& paired) {
  pairer.Tuning.useCuts = useCuts;
  pairer.Timer().Limit = limit;
  pairer.CreateBrackets(0, BracketChain::Layout::Down);
  const double start = Clock::SteadySeconds();
  paired = pairer.Pair(SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
  return Clock::SteadySeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: quorvix_swiss_cuts_compare SEED PLAYERS ROUNDS [UNCUT_LIMIT_SECONDS]\n");
    return 2;
  }
  // The program's own messages are not the figures.
  if (!std::freopen("/dev/null", "w", stdout)) return 2;
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const int players = std::atoi(argv[2]);
  const int rounds = std::atoi(argv[3]);
  const int32_t limit = argc > 4 ? std::atoi(argv[4]) : 30;
  std::unique_ptr<Tourney> owned = MakeSimulatedTourney(players, rounds);
  Tourney& tourney = *owned;
  SwissPairer pairer(tourney, Output::Instance());
  std::mt19937 random(seed);
  int same = 0, differ = 0, unknown = 0;
  for (int round = 1; round <= rounds; ++round) {
    tourney.CurrentRound = round;
    bool uncutPaired = false;
    const double uncutSeconds = PairOnce(pairer, false, limit, uncutPaired);
    const Pairs uncut = ChainPairs(pairer);
    bool cutPaired = false;
    const double cutSeconds = PairOnce(pairer, true, Settings::Instance().SwissPairTimeout, cutPaired);
    const char* verdict = "unknown";
    if (!uncutPaired) {
      ++unknown;
    } else if (cutPaired && ChainPairs(pairer) == uncut) {
      verdict = "same";
      ++same;
    } else {
      verdict = "DIFFERENT";
      ++differ;
    }
    std::fprintf(stderr, "round %2d: with cuts %s in %.3f s, without %s in %.3f s: %s\n", round,
                 cutPaired ? "paired" : "NOT PAIRED", cutSeconds, uncutPaired ? "paired" : "not paired", uncutSeconds,
                 verdict);
    if (cutPaired)
      pairer.Commit();
    else
      SwissRound(tourney, pairer, Output::Instance(), SwissOptions::From(Settings::Instance()))
          .PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
    PlayRound(tourney, round, random);
  }
  std::fprintf(stderr, "%d players, %d rounds, seed %u: same %d, different %d, unknown %d\n", players, rounds, seed,
               same, differ, unknown);
  return differ ? 1 : 0;
}
