#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class Tourney;

// One match of a knockout round as its games show it.
struct KnockoutMatch {
  int32_t first = 0;        // white in the match's first game: the better seed
  int32_t second = 0;       // 0 for a bye
  int32_t firstPoints = 0;  // quarter points of the finished games
  int32_t secondPoints = 0;
  int32_t games = 0;      // tie-break games included
  bool finished = false;  // every game has a result
  int32_t winner = 0;     // 0 while the match is undecided

  bool IsBye() const { return second == 0; }
  // Every game has a result and the scores are level: a tie-break pair is due.
  bool NeedsTieBreak(int32_t subRounds) const;
};

struct KnockoutRound {
  int32_t round = 0;
  std::vector<KnockoutMatch> matches;
};

// The knockout bracket. Its state is read from the games alone (the round-1
// games, created in bracket order, fix the bracket), so the tourney file
// keeps nothing more than for the other types.
namespace Knockout {

// The smallest power of two that holds the field (at least 2).
int32_t BracketSize(int32_t players);
// The rounds up to the final.
int32_t RoundCount(int32_t players);
// Seeds in the order of the bracket's slots: slots 2k and 2k+1 meet in round
// 1, and seeds 1 and 2 can meet only in the final (8: 1 8 4 5 2 7 3 6).
std::vector<int32_t> SlotOrder(int32_t size);
// Player numbers, best seed first: the higher rating, then the lower number
// (without ratings the order in which the players were added).
std::vector<int32_t> Seeds(const Tourney& tourney);
// The rounds the games hold, in round order, each with its matches in the
// order their first games were created.
std::vector<KnockoutRound> ReadBracket(const Tourney& tourney);
// The winner of the final; 0 while it is undecided.
int32_t Champion(const std::vector<KnockoutRound>& bracket);

enum class Step {
  TooFewPlayers,  // fewer than 2 players
  Waiting,        // some match of the current round is still open
  Created,        // round 1, the next round or tie-break pairs were created
  Finished,       // the final is decided
};

// Creates what is due: round 1 when there are no games, a tie-break pair for
// each level match whose games all have results, the next round once every
// match of the current one is decided.
Step Advance(Tourney& tourney, platform::Output& output);

}  // namespace Knockout

}  // namespace tourney
