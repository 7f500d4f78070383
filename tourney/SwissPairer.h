#pragma once

#include "tourney/BracketChain.h"
#include "tourney/BracketSearch.h"
#include "tourney/FloaterSelection.h"
#include "tourney/MeetingIndex.h"
#include "tourney/MemoBudget.h"
#include "tourney/PairingCuts.h"
#include "tourney/SearchClock.h"
#include "tourney/SearchMode.h"
#include "tourney/SearchTuning.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class Tourney;

// Groups the players of a swiss round into a chain of brackets and pairs the
// chain within a time limit: each bracket is paired, floating players down
// when the brackets below need them, and the rest of the chain is merged into
// one bracket when nothing else works.
class SwissPairer {
 public:
  // Prints the brackets and what the search met to output.
  SwissPairer(Tourney& tourney, platform::Output& output);
  SwissPairer(const SwissPairer&) = delete;
  SwissPairer& operator=(const SwissPairer&) = delete;
  virtual ~SwissPairer();

  // The knobs of the search; Pair sets the colour sizes.
  SearchTuning Tuning;

  // Makes the brackets of the players without a game in the current round.
  bool CreateBrackets(int32_t size, BracketChain::Layout layout);
  // Pairs the whole chain within the time limit.
  bool Pair(int32_t strong, int32_t weak);
  // Starts a pairing attempt: the clock and the index of who has met whom.
  void ResetTime();

  // Creates the games of the paired brackets.
  void Commit();
  void CommitBracket(Bracket& bracket);

  BracketChain& Chain() { return chain_; }
  const BracketChain& Chain() const { return chain_; }
  BracketSearch& Searcher() { return search_; }
  FloaterSelection& Floaters() { return floaters_; }
  const MeetingIndex& Meetings() const { return meetings_; }
  SearchClock& Timer() { return clock_; }
  MemoBudget& Memo() { return memo_; }

  // Pairing attempts that ran out of time since the pairer was made.
  int32_t TimeoutCount() const { return timeoutCount_; }
  // Search calls skipped by the cuts since the pairer was made.
  int64_t CutCount() const { return cutCount_ + search_.CutCount(); }
  // The colour alternation used when both players of a pair wish alike; it
  // starts with every pairing attempt.
  bool ColourAlternation() const { return colourAlternation_; }

 private:
  // What a step of the chain search came to; the failures name the step.
  enum class StepOutcome {
    Paired,
    BracketUnpaired,  // the bracket could not be paired in the plain mode
    BelowUnpaired,    // the bracket paired, the brackets below did not
    NoFloaters,       // no set of floaters lets the chain below pair
    MergeFailed,      // not even the merged rest of the chain pairs
    OddCount,         // an odd number of players cannot pair among themselves
    Timeout,
  };
  static bool Ends(StepOutcome r) { return r == StepOutcome::Paired || r == StepOutcome::Timeout; }

  StepOutcome PairHere(Bracket& bracket, SearchMode mode, int32_t f);
  StepOutcome FloatAndPair(Bracket& bracket, SearchMode mode, int32_t f);
  StepOutcome PairFrom(Bracket& bracket, SearchMode mode, int32_t f);
  StepOutcome PairFromHere(Bracket& bracket, SearchMode mode, int32_t f);
  StepOutcome MergeAndPair(Bracket& bracket);
  FloaterSelection::Filter FilterFor(const Bracket& bracket, int32_t k, SearchMode mode, int32_t f);
  bool MayPairBelow(Bracket& bracket, SearchMode mode, int32_t f);
  bool ChainCutsApply();

  Tourney& tourney_;
  platform::Output& out_;
  MeetingIndex meetings_;
  SearchClock clock_;
  MemoBudget memo_;
  PairingCuts cuts_;
  BracketChain chain_;
  FloaterSelection floaters_;
  BracketSearch search_;
  bool colourAlternation_ = false;
  bool cutsPrepared_ = false;
  int32_t timeoutCount_ = 0;
  int64_t cutCount_ = 0;

  // Failed PairFrom calls of the current attempt. PairFrom is only ever
  // called on a bracket that holds its own players plus the players floated
  // into it, with every bracket after it untouched, and it undoes everything
  // when it fails; so the bracket, the mode, f and the received players (in
  // their order) decide its result, and a repeated call may answer at once.
  struct KeyHash {
    size_t operator()(const std::vector<int32_t>& key) const;
  };
  std::unordered_map<std::vector<int32_t>, StepOutcome, KeyHash> failedPairFrom_;
  size_t failedPairFromBytes_ = 0;
};

}  // namespace tourney
