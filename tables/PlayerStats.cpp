/*
 * Counts a player's results from the tourney's games and compares two players by them. Collect
 * groups the games by opponent, CountAgainstOne tallies each group, and PlayerResults::Sample
 * hands either pairs or single games to EloStats. Pairing is all or nothing: one opponent whose
 * games do not pair up sends the whole result back to single games.
 */
#include "tables/PlayerStats.h"

#include <map>
#include <vector>

#include "tourney/Tourney.h"

using namespace tourney;

namespace tables {

namespace {

// Other results must be kept out here, because CountGame would enter them as losses through its
// default case.
bool Counts(const Game& game) {
  return game.Status == GameStatus::READY && (game.Result == GameResult::WHITE_WIN ||
                                              game.Result == GameResult::BLACK_WIN || game.Result == GameResult::DRAW);
}

// The player's points in the game in half points: 2, 1 or 0.
int32_t HalfPointsOf(const Game& game, int32_t player) {
  const int32_t quarters = game.WhiteNumber == player ? WhitePointsOf(game.Result) : BlackPointsOf(game.Result);
  return quarters / 2;
}

void CountGame(PlayerResults& results, const Game& game, int32_t player) {
  switch (HalfPointsOf(game, player)) {
    case 2:
      ++results.wins;
      break;
    case 1:
      ++results.draws;
      break;
    default:
      ++results.losses;
      break;
  }
}

// Counts the games against one opponent, in game-list order; false when they
// do not come in pairs with colours reversed.
bool CountAgainstOne(PlayerResults& results, const std::vector<const Game*>& games, int32_t player) {
  for (const Game* game : games) {
    if (Counts(*game)) CountGame(results, *game, player);
  }
  // The length includes games not yet played, so a scheduled pair with one game finished does not
  // break the pairing.
  if (games.size() % 2 != 0) return false;
  bool paired = true;
  for (size_t i = 0; i + 1 < games.size(); i += 2) {
    const Game& first = *games[i];
    const Game& second = *games[i + 1];
    if (first.WhiteNumber != second.BlackNumber || first.BlackNumber != second.WhiteNumber) {
      paired = false;
      continue;
    }
    // A win and a draw give 2 + 1 = 3 and so count in pairs[3]. A pair with a game still open is
    // passed over but leaves the player paired.
    if (Counts(first) && Counts(second)) ++results.pairs[HalfPointsOf(first, player) + HalfPointsOf(second, player)];
  }
  return paired;
}

// The player's games by opponent (one opponent only when `only` is not 0).
PlayerResults Collect(const Tourney& tourney, int32_t player, int32_t only) {
  // Each list keeps the order of the tourney's games, which the pairing of neighbours relies on.
  std::map<int32_t, std::vector<const Game*>> byOpponent;
  for (const auto& game : tourney.Games) {
    if (!game->Involves(player) || game->WhiteNumber == game->BlackNumber) continue;
    const int32_t opponent = game->WhiteNumber == player ? game->BlackNumber : game->WhiteNumber;
    if (only == 0 || opponent == only) byOpponent[opponent].push_back(game.get());
  }
  PlayerResults results;
  // A player without games is not paired, so Sample then works from the zero counts of single
  // games.
  results.paired = !byOpponent.empty();
  for (const auto& [opponent, games] : byOpponent) {
    if (!CountAgainstOne(results, games, player)) results.paired = false;
  }
  // Opponents that did pair have already been counted, and these partial counts must not remain.
  if (!results.paired) results.pairs = {};
  return results;
}

}  // namespace

EloStats::Sample PlayerResults::Sample() const {
  return paired ? EloStats::FromPairs(pairs) : EloStats::FromGames(wins, draws, losses);
}

namespace PlayerStats {

PlayerResults ResultsOf(const Tourney& tourney, int32_t player) { return Collect(tourney, player, 0); }

PlayerResults ResultsAgainst(const Tourney& tourney, int32_t player, int32_t opponent) {
  return Collect(tourney, player, opponent);
}

double LikelihoodOfSuperiority(const Tourney& tourney, int32_t first, int32_t second) {
  const PlayerResults one = ResultsOf(tourney, first);
  const PlayerResults two = ResultsOf(tourney, second);
  const EloStats::Sample a = one.Sample();
  const EloStats::Sample b = two.Sample();
  // Lies outside the range 0 to 1, so a caller can tell missing results from a real likelihood.
  if (a.count == 0 || b.count == 0) return -1.0;
  // Sample holds the variance of a single sample; dividing by the count gives that of the mean.
  double variance = a.variance / a.count + b.variance / b.count;
  // Shared samples count only when both players are measured in the same unit.
  if (one.paired == two.paired) {
    const PlayerResults mutual = ResultsAgainst(tourney, first, second);
    // Games() is used for single games because the mutual games may pair up by themselves, and
    // Sample() would then count pairs.
    const int32_t shared = one.paired ? mutual.Sample().count : mutual.Games();
    // In a mutual game one player's gain is the other's loss, which widens the spread of the
    // difference. Two players who met only each other, ten games at variance 0.2, have 0.02 + 0.02
    // so far; this adds 2 * 10 * 0.4 / 2 / 100 = 0.04. The total of 0.08 is four times 0.02, as it
    // should be for a difference of 2a - 1.
    variance += 2.0 * shared * (a.variance + b.variance) / 2.0 / (double(a.count) * b.count);
  }
  return EloStats::LikelihoodOfSuperiority(a.mean - b.mean, variance);
}

}  // namespace PlayerStats

}  // namespace tables
