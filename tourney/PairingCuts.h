#pragma once

#include "tourney/SearchMode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace tourney {

class Bracket;
class MeetingIndex;
class MemoBudget;
class Tourney;
struct SearchTuning;

// Tells the pairing search which of its calls cannot succeed, so that it
// skips them instead of searching until the time limit. Every test here is a
// necessary condition of success, so the search finds the same pairing with
// or without them; it only gets there sooner.
//
// - Colour counts: at a bracket's colour level some wishes may not be broken,
//   and two players whose unbreakable wishes are for the same colour cannot
//   meet; so a bracket of n players pairs only when each colour has at most
//   n/2 such players. Along the chain the plain and extra-floats modes float
//   a bounded number of players into the next bracket. Counted from the last
//   bracket up, over how many players of each wish a bracket receives and
//   floats on, this gives the float budget the chain needs below a bracket.
//   Likewise the players a bracket's own players leave alone in a largest
//   matching among themselves must be paired with floaters in or float out.
// - The full mode ends by merging everything below into one bracket, whose
//   colour rules are the loosest of all; when even the merged players cannot
//   all be paired (no repeats, colours allowed at the merged size, found with
//   a maximum matching), no way through the full mode can pair them.
class PairingCuts {
 public:
  PairingCuts(const Tourney& tourney, const MeetingIndex& meetings, const SearchTuning& tuning, MemoBudget& memo);

  // Forgets what an earlier pairing attempt learned.
  void StartAttempt();
  // Reads each bracket's own players (not those floated in) along the chain.
  void Prepare(const Bracket* first);
  // The search found that PairFrom(bracket number, mode, f) fails while the
  // bracket holds only its own players; so does every smaller budget.
  void LearnFailure(int32_t number, SearchMode mode, int32_t f);
  // Whether the unpaired players of the bracket pass the colour count at the
  // bracket's ColourLevel.
  bool ColourCountsFit(const Bracket& bracket) const;
  // False when PairFrom(bracket, mode, f) of this attempt cannot succeed.
  bool MayPairFrom(const Bracket& bracket, SearchMode mode, int32_t f);

  // How many players of each colour wish (None, Mild, Strong and Absolute,
  // white and black) a group of players holds.
  static constexpr size_t kWishKinds = 7;
  using WishCounts = std::array<int32_t, kWishKinds>;
  static size_t WishKindOf(int32_t wish);

  // The wishes a set of floaters may have: those that leave the bracket a
  // colour count that fits and give the next bracket a budget it can pair
  // with. A set of other wishes is cut by the tests above anyway, so the
  // search need not make it.
  class FloaterWishes {
   public:
    // Whether any floater sets are ruled out at all.
    bool Active() const { return active_; }
    bool NoneFits() const { return active_ && fitting_.empty(); }
    // Whether floaters of the wishes `chosen`, with more taken from `rest`,
    // may make a fitting set.
    bool MayComplete(const WishCounts& chosen, const WishCounts& rest) const;

   private:
    friend class PairingCuts;
    bool active_ = false;
    std::vector<WishCounts> fitting_;
  };
  // The fitting wishes of k floaters the bracket's unpaired players may give
  // PairFrom(bracket.Next, mode, f).
  FloaterWishes FloaterWishesFor(const Bracket& bracket, int32_t k, SearchMode mode, int32_t f);
  // The place (from 0) of the first received player who may float on from a
  // bracket that keeps `kept` players: the search misses an earlier one.
  static int32_t FirstFloatableReceived(int32_t kept);
  // The wishes counted as the cuts count them (all alike when colours do not matter).
  size_t KindOf(int32_t wish) const { return coloursMatter_ ? WishKindOf(wish) : 0; }

 private:
  struct ChainLink {
    int32_t own = 0;
    WishCounts wishes{};
    // Pairs of a largest matching among the own players at each colour
    // level; the players it leaves alone need a floater in or must float out.
    std::array<int32_t, 3> ownPairs{};
  };
  static constexpr int32_t kNever = INT32_MAX;

  int32_t LevelIndex(int32_t n) const;
  // The wishes of the players floated into the bracket; false when the
  // bracket is not one read by Prepare.
  bool ReceivedWishes(const Bracket& bracket, WishCounts& received) const;
  bool KeptPlayersFit(const ChainLink& link, const WishCounts& kept, int32_t keptCount, int32_t received,
                      int32_t out) const;
  // Smallest float budget that pairs bracket `position` and every bracket
  // below it when it has received players of these wishes; kNever when none
  // does. Where the count of floater sets to look at grows too large, a
  // smaller budget than the true one may be returned, never a larger one.
  int32_t BudgetNeeded(size_t position, const WishCounts& received);
  int32_t BudgetNeededFrom(size_t position, const WishCounts& received);
  void CountOwnPairs(const Bracket& bracket, ChainLink& link) const;
  bool MergedRestPairs(const Bracket& bracket);

  const Tourney& tourney_;
  const MeetingIndex& meetings_;
  const SearchTuning& tuning_;
  MemoBudget& memo_;
  bool coloursMatter_ = true;
  std::vector<ChainLink> chain_;
  std::unordered_map<uint64_t, int32_t> budgets_;
  // By bracket position: the largest budget with which the search failed
  // to pair the chain from there with no players floated in.
  std::vector<int32_t> failedBudgets_;
  // Answers of MergedRestPairs by bracket number and received players.
  std::map<std::vector<int32_t>, bool> mergedAnswers_;
  size_t budgetsBytes_ = 0;
  size_t mergedAnswersBytes_ = 0;
};

}  // namespace tourney
