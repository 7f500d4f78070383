#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class Bracket;
class SwissPairer;

// Tells the pairing search which of its calls cannot succeed, so that it
// skips them instead of searching until the time limit. Every test here is a
// necessary condition of success, so the search finds the same pairing with
// or without them; it only gets there sooner.
//
// - Colour counts: at a bracket's colour level some wishes may not be broken,
//   and two players whose unbreakable wishes are for the same colour cannot
//   meet; so a bracket of n players pairs only when each colour has at most
//   n/2 such players. Along the chain the plain and extra-floats modes float
//   a bounded number of players into the next bracket; counted from the last
//   bracket up (a floated player taken as one without a wish, the floaters
//   as those who help most), this gives the float budget each bracket needs.
//   Likewise the players a bracket's own players leave alone in a largest
//   matching among themselves must be paired with floaters in or float out.
// - The full mode ends by merging everything below into one bracket, whose
//   colour rules are the loosest of all; when even the merged players cannot
//   all be paired (no repeats, colours allowed at the merged size, found with
//   a maximum matching), no way through the full mode can pair them.
class PairingCuts {
public:
  explicit PairingCuts(SwissPairer& pairer);

  // Reads each bracket's own players (not those floated in) along the chain.
  void Prepare(const Bracket* first);
  // Whether the unpaired players of the bracket pass the colour count at the
  // bracket's ColourLevel.
  bool ColourCountsFit(const Bracket& bracket) const;
  // False when PairFrom(bracket, mode, f) of this attempt cannot succeed.
  bool MayPairFrom(const Bracket& bracket, int32_t mode, int32_t f);

private:
  // Players whose wish may not be broken, by colour, at the three colour
  // levels (index 0: level 4, 1: level 8, 2: level 16).
  struct HardWishes {
    std::array<int32_t, 3> white{};
    std::array<int32_t, 3> black{};
    void Count(int32_t wish, bool coloursMatter);
    // How many of them must leave a bracket of n players before it can pair.
    int32_t Excess(int32_t levelIndex, int32_t n) const;
  };
  struct ChainLink {
    int32_t own = 0;
    HardWishes hard;
    // Pairs of a largest matching among the own players at each colour
    // level; the players it leaves alone need a floater in or must float out.
    std::array<int32_t, 3> ownPairs{};
    int32_t maxReceived = 0;
    // Smallest float budget that pairs this bracket and all below it after
    // it received that many players; kNever when none does.
    std::vector<int32_t> budgetNeeded;
  };
  static constexpr int32_t kNever = INT32_MAX;

  int32_t LevelIndex(int32_t n) const;
  // The budget a bracket of `entries` players (wishes counted in `hard`)
  // needs when the link after it is `next` (nullptr for the last bracket).
  int32_t BudgetNeeded(int32_t entries, const HardWishes& hard, const ChainLink& link,
                       const ChainLink* next) const;
  void CountOwnPairs(const Bracket& bracket, ChainLink& link) const;
  bool MergedRestPairs(const Bracket& bracket);

  SwissPairer& pairer_;
  std::vector<ChainLink> chain_;
  // Answers of MergedRestPairs by bracket number and received players.
  std::map<std::vector<int32_t>, bool> mergedAnswers_;
};
