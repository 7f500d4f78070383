#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace tourney {

class Bracket;
class MeetingIndex;
class MemoBudget;
class PairingCuts;
class SearchClock;
class Tourney;
struct SearchTuning;

// Pairs the players of one bracket with a backtracking search: the players
// floated in first, then the top player against the lower half; then swaps
// pairs to meet more colour wishes.
class BracketSearch {
 public:
  BracketSearch(const Tourney& tourney, const MeetingIndex& meetings, SearchClock& clock, const PairingCuts& cuts,
                const SearchTuning& tuning, MemoBudget& memo);
  BracketSearch(const BracketSearch&) = delete;
  BracketSearch& operator=(const BracketSearch&) = delete;

  // Pairs every present player of the bracket; false leaves them unpaired.
  bool PairBracket(Bracket& bracket);
  // Joins the entries a and b when they may meet at the bracket's colour level.
  bool CanPair(Bracket& bracket, int32_t a, int32_t b);
  // Swaps two pairs whose players wish the same colour; true when it did.
  bool ImproveColours(Bracket& bracket);
  void Unpair(Bracket& bracket);
  // Brackets the cuts ruled out before searching them.
  int64_t CutCount() const { return cutCount_; }

 private:
  bool Search(Bracket& bracket, size_t start);
  bool SearchFrom(Bracket& bracket, size_t start);
  bool PairTopPlayer(Bracket& bracket);
  bool PairReceivedPlayer(Bracket& bracket, int32_t entry, size_t i);
  bool PairLastTwo(Bracket& bracket);
  bool SwapPairs(Bracket& bracket, int32_t a, int32_t b, const std::vector<int32_t>& entryOf);
  void Join(Bracket& bracket, int32_t a, int32_t b);
  void MakeSearchKey(const Bracket& bracket, size_t start, std::vector<uint64_t>& key) const;

  const Tourney& tourney_;
  const MeetingIndex& meetings_;
  SearchClock& clock_;
  const PairingCuts& cuts_;
  const SearchTuning& tuning_;
  MemoBudget& memo_;
  int64_t cutCount_ = 0;

  // Failed Search calls of the current PairBracket: the players still
  // without a partner and the start position decide what Search does, so a
  // state reached again along another path fails at once.
  struct WordsHash {
    size_t operator()(const std::vector<uint64_t>& key) const;
  };
  std::unordered_set<std::vector<uint64_t>, WordsHash> failedSearch_;
  size_t failedSearchBytes_ = 0;
  std::vector<uint64_t> searchKey_;
  int32_t bracketSearchCalls_ = 0;
};

}  // namespace tourney
