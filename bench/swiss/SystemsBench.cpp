// Plays the same simulated swiss tourneys (same seeds for the results) with
// both pairing systems and prints, side by side, the time per round and the
// quality of the pairings:
//   pairs with different scores, their summed and largest score difference,
//   players whose colour difference went beyond +-2, players who got the same
//   colour three times in a row, repeated pairings, time-outs (brackets).
//
//   quorvix_swiss_systems_bench [seeds [players rounds]...]
// Without arguments: 3 seeds each of 100 x 9 and 1000 x 11.
#include "SimulatedTourney.h"
#include "platform/Clock.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/SwissPairer.h"
#include "tourney/SwissRound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

struct Figures {
  double totalMs = 0;
  double maxMs = 0;
  int rounds = 0;
  int mixedPairs = 0;          // pairs of players with different scores
  double scoreDifference = 0;  // summed over those pairs, in points
  double largestDifference = 0;
  int colourBeyondTwo = 0;  // players
  int thirdColour = 0;      // players
  int timeouts = 0;
  int unpaired = 0;  // rounds that could not be paired
  std::string fault;

  void Add(const Figures& o) {
    totalMs += o.totalMs;
    maxMs = std::max(maxMs, o.maxMs);
    rounds += o.rounds;
    mixedPairs += o.mixedPairs;
    scoreDifference += o.scoreDifference;
    largestDifference = std::max(largestDifference, o.largestDifference);
    colourBeyondTwo += o.colourBeyondTwo;
    thirdColour += o.thirdColour;
    timeouts += o.timeouts;
    unpaired += o.unpaired;
    if (fault.empty()) fault = o.fault;
  }
};

Figures Play(const std::string& system, int players, int rounds, unsigned seed) {
  Settings::Instance().SwissSystem = system;
  std::unique_ptr<Tourney> owned = MakeSimulatedTourney(players, rounds);
  Tourney& tourney = *owned;
  SwissPairer pairer(tourney, Output::Instance());
  SwissRound driver(tourney, pairer, Output::Instance(), SwissOptions::From(Settings::Instance()));
  std::mt19937 random(seed);
  std::set<std::pair<int, int>> met;
  Figures f;
  for (int round = 1; round <= rounds; ++round) {
    tourney.CurrentRound = round;
    const int timeoutsBefore = pairer.TimeoutCount();
    const size_t gamesBefore = tourney.Games.size();
    const double start = Clock::SteadySeconds();
    driver.PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
    const double ms = (Clock::SteadySeconds() - start) * 1000.0;
    f.totalMs += ms;
    f.maxMs = std::max(f.maxMs, ms);
    ++f.rounds;
    f.timeouts += pairer.TimeoutCount() - timeoutsBefore;
    if (tourney.Games.size() == gamesBefore) {
      ++f.unpaired;
      f.fault = "round " + std::to_string(round) + " not paired";
      break;
    }
    for (size_t i = gamesBefore; i < tourney.Games.size(); ++i) {
      const Game& game = *tourney.Games[i];
      if (game.BlackNumber == 0) continue;
      const int a = tourney.FindByNumber(game.WhiteNumber)->Points;
      const int b = tourney.FindByNumber(game.BlackNumber)->Points;
      if (a == b) continue;
      ++f.mixedPairs;
      f.scoreDifference += std::abs(a - b) / 4.0;
      f.largestDifference = std::max(f.largestDifference, std::abs(a - b) / 4.0);
    }
    if (!CheckRound(tourney, round, met, f.fault)) break;
    PlayRound(tourney, round, random);
  }
  std::map<int, std::string> colours;
  for (const auto& game : tourney.Games) {
    if (game->BlackNumber == 0) continue;
    colours[game->WhiteNumber] += 'W';
    colours[game->BlackNumber] += 'B';
  }
  for (const auto& [number, c] : colours) {
    int difference = 0;
    bool beyond = false;
    for (char colour : c) {
      difference += colour == 'W' ? 1 : -1;
      beyond = beyond || std::abs(difference) > 2;
    }
    f.colourBeyondTwo += beyond ? 1 : 0;
    f.thirdColour += c.find("WWW") != std::string::npos || c.find("BBB") != std::string::npos;
  }
  return f;
}

void PrintRow(const char* name, const Figures& f) {
  std::fprintf(stderr, "  %-9s %10.1f %10.1f %6d %8.1f %7.1f %8d %7d %8d %7d  %s\n", name,
               f.rounds ? f.totalMs / f.rounds : 0.0, f.maxMs, f.mixedPairs, f.scoreDifference, f.largestDifference,
               f.colourBeyondTwo, f.thirdColour, f.timeouts, f.unpaired, f.fault.empty() ? "ok" : f.fault.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own messages are not the figures (those go to standard error).
  if (!std::getenv("QUORVIX_BENCH_VERBOSE") && !std::freopen("/dev/null", "w", stdout)) return 2;
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<std::pair<int, int>> fields;
  for (int i = 2; i + 1 < argc; i += 2) fields.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
  if (fields.empty()) fields = {{100, 9}, {1000, 11}};
  for (const auto& [players, rounds] : fields) {
    Figures brackets;
    Figures matching;
    Figures bracketsOnly;
    // Small fields also show what the brackets leave unpaired without the
    // matching to fall back on.
    const bool small = players <= 64;
    for (int seed = 1; seed <= seeds; ++seed) {
      brackets.Add(Play("brackets", players, rounds, static_cast<unsigned>(seed)));
      matching.Add(Play("matching", players, rounds, static_cast<unsigned>(seed)));
      if (small) bracketsOnly.Add(Play("bracketsonly", players, rounds, static_cast<unsigned>(seed)));
    }
    std::fprintf(stderr, "%d players x %d rounds, %d seeds (time-out %d s per attempt)\n", players, rounds, seeds,
                 Settings::Instance().SwissPairTimeout);
    std::fprintf(stderr,
                 "  system    ms/round   max ms   mixed  sum-diff max-diff  col>+-2  3rd-col time-outs unpaired\n");
    PrintRow("brackets", brackets);
    PrintRow("matching", matching);
    if (small) PrintRow("br.only", bracketsOnly);
  }
  return 0;
}
