/*
 * Works out how far the sequential test of a two-player tourney has got and puts it into one line
 * of text. Evaluate fills a SprtState stage by stage and returns at the first stage that fails, so
 * the later fields keep their defaults. Line looks at active and valid first for that reason:
 * without them the LLR and the bounds carry no meaning.
 */
#include "tables/SprtStatus.h"

#include <cstdio>

#include "settings/Settings.h"
#include "tables/PlayerStats.h"
#include "tourney/Tourney.h"

using namespace settings;
using namespace tourney;

namespace tables {

namespace SprtStatus {

SprtState Evaluate(const Tourney& tourney, const Settings& settings) {
  SprtState state;
  state.active = settings.SprtTest && tourney.Players.size() == 2;
  if (!state.active) return state;
  state.test = {settings.SprtElo0, settings.SprtElo1, settings.SprtAlpha, settings.SprtBeta};
  state.valid = Sprt::IsValid(state.test);
  const Player& first = *tourney.Players[0];
  const Player& second = *tourney.Players[1];
  state.first = first.Name;
  state.second = second.Name;
  // The order of the two numbers sets the sign of what follows: the results are the first player's
  // against the second.
  const PlayerResults results = PlayerStats::ResultsAgainst(tourney, first.Number, second.Number);
  const EloStats::Sample sample = results.Sample();
  state.paired = results.paired;
  state.games = results.Games();
  state.samples = sample.count;
  if (sample.count > 0) {
    const EloStats::EloInterval estimate = EloStats::Estimate(sample);
    state.elo = estimate.elo;
    state.eloLower = estimate.lower;
    state.eloUpper = estimate.upper;
  }
  // The Elo estimate needs no valid hypotheses, so it is filled by now. The LLR and the bounds
  // stay 0 and the decision stays Continue.
  if (!state.valid) return state;
  state.llr = results.paired ? Sprt::PairsLogLikelihoodRatio(results.pairs, state.test)
                             : Sprt::GamesLogLikelihoodRatio(results.wins, results.draws, results.losses, state.test);
  state.lower = Sprt::LowerBound(state.test);
  state.upper = Sprt::UpperBound(state.test);
  state.decision = Sprt::Decide(state.llr, state.test);
  return state;
}

std::string Line(const SprtState& state) {
  if (!state.active) return std::string();
  char text[160];
  std::snprintf(text, sizeof text, ", elo0 %g elo1 %g alpha %g beta %g: ", state.test.elo0, state.test.elo1,
                state.test.alpha, state.test.beta);
  // The names are joined as strings, since their length has no limit here while the buffer has
  // one.
  std::string line = "SPRT " + state.first + " - " + state.second + text;
  if (!state.valid) {
    return line +
           "not tested, elo0 must be below elo1, alpha and beta between 0 and 1 "
           "and their sum below 1";
  }
  // Twelve finished games in six pairs read "6 pairs of games"; unpaired, the same twelve read "12
  // games".
  const int count = state.paired ? state.samples : state.games;
  const char* unit = state.paired ? (count == 1 ? "pair of games" : "pairs of games") : (count == 1 ? "game" : "games");
  std::snprintf(text, sizeof text, "LLR %.2f (%.2f, %.2f), %d %s", state.llr, state.lower, state.upper, count, unit);
  line += text;
  if (state.decision == Sprt::Decision::AcceptH1) line += ", H1 accepted";
  if (state.decision == Sprt::Decision::AcceptH0) line += ", H0 accepted";
  return line;
}

}  // namespace SprtStatus

}  // namespace tables
