#pragma once

#include "tourney/PairingCuts.h"

#include <cstddef>
#include <cstdint>

namespace tourney {

class Bracket;
class MeetingIndex;
class SearchClock;
class Tourney;

// Chooses the players a bracket floats down to the next one: each set of k
// floaters in turn, in lexicographic order of their entry positions.
class FloaterSelection {
 public:
  // Floater sets the cuts rule out: by the floaters' wishes, and those with
  // a player floated in whom the search would miss when it pairs the kept
  // players (see Bracket::LeavesReceivedPlayerAbsent).
  struct Filter {
    PairingCuts::FloaterWishes wishes;
    int32_t kept = -1;  // players the bracket keeps; -1: sets are not checked
  };

  FloaterSelection(const Tourney& tourney, const MeetingIndex& meetings, SearchClock& clock, const PairingCuts& cuts);

  // The next set of k floaters; a filter passes over the sets it rules out.
  // k == 0 takes every floater back (true when there were some).
  bool Select(Bracket& bracket, int32_t k, const Filter* filter = nullptr);
  // Floats the entry at position k into the next bracket.
  void Float(Bracket& bracket, int32_t k);
  // Takes the last floater back.
  void Unfloat(Bracket& bracket);

 private:
  void UndoFloats(Bracket& bracket);
  bool IsFloatCandidate(const Bracket& bracket, size_t entry) const;
  bool Advance(Bracket& bracket, size_t k, const Filter* filter);
  bool MayFloatWith(const Bracket& bracket, size_t entry, const Filter* filter) const;
  bool MayFloatSet(const Bracket& bracket, const Filter* filter) const;
  // How many of the players floated out of the bracket have each wish.
  PairingCuts::WishCounts FloatedWishes(const Bracket& bracket) const;
  bool MissesReceivedPlayer(const Bracket& bracket, size_t entry, const Filter& filter) const;

  const Tourney& tourney_;
  const MeetingIndex& meetings_;
  SearchClock& clock_;
  const PairingCuts& cuts_;
};

}  // namespace tourney
