#pragma once

#include "tourney/Bracket.h"
#include "tourney/PairingCuts.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Tourney;

// Groups the players of a swiss round into a chain of brackets and pairs the
// chain with a backtracking search bounded by a time limit.
class SwissPairer {
public:
  // Bracket layouts of CreateBrackets.
  enum BracketMode : int32_t { kUp = 1, kDown = 2, kOneBracket = 3 };
  // How far PairFrom goes before it gives up on a bracket.
  enum SearchMode : int32_t { kWithExtraFloats = 1, kPlain = 3, kFull = 5 };
  // Results of the pairing steps; other values name the step that failed.
  static constexpr int32_t kPaired = 0;
  static constexpr int32_t kTimeout = 8;

  explicit SwissPairer(Tourney& tourney);
  SwissPairer(const SwissPairer&) = delete;
  SwissPairer& operator=(const SwissPairer&) = delete;
  virtual ~SwissPairer();

  int32_t WeakSize = 10;    // bracket size up to which mild colour wishes are kept
  int32_t StrongSize = 16;  // bracket size up to which strong colour wishes are kept
  int32_t TimeLimit = 5;    // seconds per pairing attempt
  // Failed search steps are remembered within an attempt so that a repeated
  // step answers at once; the pairings found are the same either way.
  bool RememberFailures = true;
  // Calls that cannot succeed are skipped (see PairingCuts); the pairings
  // found are the same either way.
  bool UseCuts = true;
  // The chain cuts cost more than most searches take to succeed; they start
  // after this many search steps of an attempt.
  int32_t StepsBeforeChainCuts = 4096;
  // The most memory each table of remembered answers may take; a full table
  // is emptied and filled again.
  size_t MemoBytes = size_t{64} << 20;
  // The most any table held since the pairer was made.
  size_t PeakMemoBytes() const { return peakMemoBytes_; }
  // Counts an entry of keyBytes into a table that holds `used` bytes; true
  // when the table must be emptied first (used then counts the entry alone).
  bool MakeRoom(size_t& used, size_t keyBytes);

  // ---- brackets ----
  // size is a score window in quarter points; mode a BracketMode.
  bool CreateBrackets(int32_t size, int32_t mode);
  void ShowBrackets() const;
  bool HasBrackets() const { return first_ != nullptr; }
  void Display(const Bracket& bracket) const;
  Bracket* FindBracket(int32_t number) const;
  Bracket* FirstBracket() const { return first_; }
  size_t ChainLength() const;

  // ---- search ----
  bool CanPair(Bracket& bracket, int32_t a, int32_t b);
  bool Search(Bracket& bracket, size_t start);
  bool PairBracket(Bracket& bracket);
  bool ImproveColours(Bracket& bracket);
  void Unpair(Bracket& bracket);
  void Float(Bracket& bracket, int32_t k);
  void Unfloat(Bracket& bracket);
  // Floater sets the cuts rule out: by the floaters' wishes, and those with
  // a player floated in whom the search would miss when it pairs the kept
  // players (see LeavesReceivedPlayerAbsent).
  struct FloaterFilter {
    PairingCuts::FloaterWishes wishes;
    int32_t kept = -1;  // players the bracket keeps; -1: sets are not checked
  };
  // The next set of k floaters; a filter passes over the sets it rules out.
  bool SelectFloaters(Bracket& bracket, int32_t k, const FloaterFilter* filter = nullptr);
  int32_t PairHere(Bracket& bracket, int32_t mode, int32_t f);
  int32_t FloatAndPair(Bracket& bracket, int32_t mode, int32_t f);
  int32_t PairFrom(Bracket& bracket, int32_t mode, int32_t f);
  // Pairs the whole chain within the time limit.
  bool Pair(int32_t strong, int32_t weak);

  // ---- games ----
  void CommitBracket(Bracket& bracket);
  void Commit();

  // Starts a pairing attempt: the clock, the time-out flag, the step count and
  // the index of who has met whom.
  void ResetTime();
  bool TimedOut() const { return timedOut_; }
  // Pairing attempts that ran out of time since the pairer was made.
  int32_t TimeoutCount() const { return timeoutCount_; }
  int32_t Steps() const { return steps_; }
  // Search calls skipped by the cuts since the pairer was made.
  int64_t CutCount() const { return cutCount_; }

  // Whether the two players have a READY game together (a player has always
  // met himself); answered from the index made by the last pairing step.
  bool HaveMet(int32_t a, int32_t b) const;

  // The colour alternation used when both players of a pair wish alike; it
  // starts with every pairing attempt.
  bool ColourAlternation() const { return colourAlternation_; }
  // The colour rules of the search. A wish that may not be broken at the
  // level is hard; two players meet unless both wish the same colour hard.
  static bool IsHardWish(int32_t wish, int32_t level);
  static bool WishesWhite(int32_t wish) { return (wish & 1) != 0; }
  static bool ColoursFit(int32_t pa, int32_t pb, int32_t level);
  // The colour level of a bracket of that many unpaired players.
  int32_t LevelFor(int32_t unpaired) const;

  Tourney& Owner() { return tourney_; }

private:
  void DestroyBrackets();
  Bracket& NewBracket();
  void ChainBrackets(const std::vector<Bracket*>& chain);
  void FillScoreWindows(const std::vector<int32_t>& candidates, int32_t size, int32_t mode,
                        std::vector<Bracket*>& chain);
  bool HasUnpairableEntry(const Bracket& bracket, int32_t& position) const;
  bool CanMeetInside(const Bracket& bracket, size_t entry) const;
  void PushUnpairableEntriesDown(std::vector<Bracket*>& chain);
  void MergeUnpairableLastBracket(std::vector<Bracket*>& chain);

  bool SearchFrom(Bracket& bracket, size_t start);
  int32_t ReceivedEntry(const Bracket& bracket, size_t i) const;
  bool PairTopPlayer(Bracket& bracket);
  bool PairReceivedPlayer(Bracket& bracket, int32_t entry, size_t i);
  bool PairLastTwo(Bracket& bracket);
  bool SwapPairs(Bracket& bracket, int32_t a, int32_t b, const std::vector<int32_t>& entryOf);
  void Join(Bracket& bracket, int32_t a, int32_t b);

  bool IsFloatCandidate(const Bracket& bracket, size_t entry) const;
  void UndoFloats(Bracket& bracket);
  bool AdvanceFloaters(Bracket& bracket, size_t k, const FloaterFilter* filter);
  bool MayFloatWith(const Bracket& bracket, size_t entry, const FloaterFilter* filter) const;
  bool MayFloatSet(const Bracket& bracket, const FloaterFilter* filter) const;
  // How many of the players floated out of the bracket have each wish.
  PairingCuts::WishCounts FloatedWishes(const Bracket& bracket) const;
  FloaterFilter FilterFor(const Bracket& bracket, int32_t k, int32_t mode, int32_t f);
  // The entry's place in the bracket's received players; -1 for its own players.
  int32_t ReceivedIndex(const Bracket& bracket, size_t entry) const;
  bool MissesReceivedPlayer(const Bracket& bracket, size_t entry, const FloaterFilter& filter) const;
  bool LeavesReceivedPlayerAbsent(const Bracket& bracket) const;
  int32_t MergeAndPair(Bracket& bracket);
  bool MayPairBelow(Bracket& bracket, int32_t mode, int32_t f);
  bool ChainCutsApply();
  int32_t PairFromHere(Bracket& bracket, int32_t mode, int32_t f);

  // A time step of the search: true when the limit has been reached.
  bool TimeStep();
  bool TimeReached();

  void IndexMeetings();

  Tourney& tourney_;
  Bracket* first_ = nullptr;
  double startTime_ = 0;
  bool timedOut_ = false;
  bool colourAlternation_ = false;
  int32_t steps_ = 0;
  int32_t floaterSteps_ = 0;
  size_t peakMemoBytes_ = 0;
  size_t failedPairFromBytes_ = 0;
  size_t failedSearchBytes_ = 0;
  int32_t timeoutCount_ = 0;
  int64_t cutCount_ = 0;
  std::vector<std::unique_ptr<Bracket>> brackets_;
  PairingCuts cuts_{*this};
  bool cutsPrepared_ = false;

  // Failed PairFrom calls of the current attempt. PairFrom is only ever
  // called on a bracket that holds its own players plus the players floated
  // into it, with every bracket after it untouched, and it undoes everything
  // when it fails; so the bracket, the mode, f and the received players (in
  // their order) decide its result, and a repeated call may answer at once.
  struct KeyHash {
    size_t operator()(const std::vector<int32_t>& key) const;
  };
  std::unordered_map<std::vector<int32_t>, int32_t, KeyHash> failedPairFrom_;
  // Failed Search calls of the current PairBracket: the players still
  // without a partner and the start position decide what Search does, so a
  // state reached again along another path fails at once.
  struct WordsHash {
    size_t operator()(const std::vector<uint64_t>& key) const;
  };
  std::unordered_set<std::vector<uint64_t>, WordsHash> failedSearch_;
  void MakeSearchKey(const Bracket& bracket, size_t start, std::vector<uint64_t>& key) const;
  std::vector<uint64_t> searchKey_;
  int32_t bracketSearchCalls_ = 0;

  // Row a holds bit b when players a and b have met.
  std::vector<uint64_t> met_;
  size_t metRowWords_ = 0;
  int32_t metPlayers_ = 0;
};
