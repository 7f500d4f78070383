#pragma once

#include <cstdint>

#include "tables/EloStats.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace tables {

// One player's finished games as the Elo statistics count them: wins, draws
// and losses (games with another result do not count), and the same games
// taken as pairs. The games of two players are paired in the order of the
// game list, first with second, third with fourth and so on, as round robins
// and gauntlets create them with colours reversed.
struct PlayerResults {
  int32_t wins = 0;
  int32_t draws = 0;
  int32_t losses = 0;
  EloStats::PairCounts pairs{};  // by the pair's score in half points
  // Every opponent's games come in pairs with colours reversed (an even
  // number of them): the statistics then count pairs, and a pair counts once
  // both its games are finished.
  bool paired = false;

  int32_t Games() const { return wins + draws + losses; }
  // The sample the statistics use: pairs when paired, else games.
  EloStats::Sample Sample() const;
};

namespace PlayerStats {

// The caller holds the tourney's mutex.
PlayerResults ResultsOf(const tourney::Tourney& tourney, int32_t player);
// Only the games between the two players.
PlayerResults ResultsAgainst(const tourney::Tourney& tourney, int32_t player, int32_t opponent);

// Likelihood that the first player is stronger than the second, from their
// samples against the field. The games they played with each other make
// their scores move in opposite directions, which widens the difference:
//   Var(s1 - s2) = v1/n1 + v2/n2 + 2 m (v1 + v2)/2 / (n1 n2)
// with m the samples they share. Negative when either has no sample.
double LikelihoodOfSuperiority(const tourney::Tourney& tourney, int32_t first, int32_t second);

}  // namespace PlayerStats

}  // namespace tables
