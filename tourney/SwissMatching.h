#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class Tourney;

// The second swiss pairing system: the players of a round are paired all at
// once as one weighted maximum matching. The weights rank, in this order:
// no repeated pairing (never) and no absolute colour conflict (in the last
// round none between two players above half the points); the smallest
// summed score difference, then the smallest sum of the squares of the
// differences beyond one point, then the fewest pairs of different scores;
// the most colour wishes met; the order of ratings inside a score group (top
// half against bottom half). With an odd number of players the lowest-ranked
// player who has had no bye gets it.
// No search and no time limit: the same state always gives the same pairing.
class SwissMatching {
 public:
  SwissMatching(Tourney& tourney, platform::Output& output);

  // Pairs the players that have no game in the current round and creates the
  // games (and the bye). False, with a message, when they cannot all be paired
  // without a repeated pairing.
  bool PairRound();
  // Whether the players without a game in the current round can all be
  // paired (one of an odd field with a bye) without a repeated pairing.
  bool AnyPairing() const;

  // One player as the pairing sees him.
  struct Candidate {
    int32_t number = 0;
    int32_t points = 0;
    int32_t rating = 0;
    int32_t group = 0;  // score group, 0 at the top
    int32_t place = 0;  // position inside the score group
    int32_t groupSize = 0;
    int32_t want = 0;      // +1 white, -1 black, 0 no wish
    int32_t strength = 0;  // 0 none, 1 mild, 2 strong, 3 absolute
  };
  // The colours of a pair: true when a (the higher-ranked player) gets
  // white; unmet counts the colour wishes it leaves unmet (0 or 1).
  static bool FirstGetsWhite(const Candidate& a, const Candidate& b, int32_t& unmet);

 private:
  std::vector<Candidate> Candidates() const;
  void DescribeColours(Candidate& c) const;
  // Score groups and places of a field in pairing order.
  static void AssignGroups(std::vector<Candidate>& field);
  int32_t ChooseBye(const std::vector<Candidate>& field) const;
  bool PairsAll(const std::vector<Candidate>& field, int32_t without) const;
  // squaresBound < 0: the first ranking (summed difference, then pairs of
  // different scores); else the second (see MatchRound).
  std::vector<int32_t> Match(const std::vector<Candidate>& field, bool allowConflicts, int64_t squaresBound) const;
  std::vector<int32_t> MatchRound(const std::vector<Candidate>& field) const;
  bool IsLastRound() const;
  bool MayBreakAbsoluteWish(const Candidate& c) const;
  bool IsConflict(const Candidate& a, const Candidate& b) const;
  bool Met(int32_t a, int32_t b) const;

  Tourney& tourney_;
  platform::Output& out_;
  bool coloursMatter_ = true;
};

}  // namespace tourney
