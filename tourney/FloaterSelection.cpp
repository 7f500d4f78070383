#include "tourney/FloaterSelection.h"

#include "tourney/Bracket.h"
#include "tourney/MeetingIndex.h"
#include "tourney/SearchClock.h"
#include "tourney/Tourney.h"

#include <algorithm>

namespace tourney {

FloaterSelection::FloaterSelection(const Tourney& tourney, const MeetingIndex& meetings, SearchClock& clock,
                                   const PairingCuts& cuts)
    : tourney_(tourney), meetings_(meetings), clock_(clock), cuts_(cuts) {}

void FloaterSelection::Float(Bracket& bracket, int32_t k) {
  BracketEntry& entry = bracket.Entries[k];
  entry.Absent = 1;
  bracket.Moved.push_back(k);
  bracket.Next->AddEntry(*tourney_.FindByNumber(entry.PlayerNumber));
  bracket.Next->Received.push_back(entry.PlayerNumber);
  --bracket.Unpaired;
}

void FloaterSelection::Unfloat(Bracket& bracket) {
  if (bracket.Moved.empty()) return;
  BracketEntry& entry = bracket.Entries[bracket.Moved.back()];
  bracket.Moved.pop_back();
  entry.Absent = 0;
  Bracket& next = *bracket.Next;
  next.RemoveEntry(entry.PlayerNumber);
  auto it = std::find(next.Received.rbegin(), next.Received.rend(), entry.PlayerNumber);
  if (it != next.Received.rend()) next.Received.erase(std::next(it).base());
  ++bracket.Unpaired;
}

void FloaterSelection::UndoFloats(Bracket& bracket) {
  while (!bracket.Moved.empty()) Unfloat(bracket);
}

// A player may float when he is free and has somebody left to meet below.
bool FloaterSelection::IsFloatCandidate(const Bracket& bracket, size_t entry) const {
  const BracketEntry& e = bracket.Entries[entry];
  if (!e.IsUnpaired()) return false;
  for (const BracketEntry& other : bracket.Next->Entries)
    if (!meetings_.HaveMet(e.PlayerNumber, other.PlayerNumber)) return true;
  return false;
}

// Whether floating the entry, after those floated already, may still make a
// set of the wishes the filter allows (the later unpaired entries stand for
// the floaters still to come).
bool FloaterSelection::MayFloatWith(const Bracket& bracket, size_t entry, const Filter* filter) const {
  if (!filter) return true;
  if (MissesReceivedPlayer(bracket, entry, *filter)) return false;
  if (!filter->wishes.Active()) return true;
  PairingCuts::WishCounts chosen = FloatedWishes(bracket);
  PairingCuts::WishCounts rest{};
  ++chosen[cuts_.KindOf(bracket.Entries[entry].ColourPreference)];
  for (size_t j = entry + 1; j < bracket.Entries.size(); ++j)
    if (bracket.Entries[j].IsUnpaired()) ++rest[cuts_.KindOf(bracket.Entries[j].ColourPreference)];
  return filter->wishes.MayComplete(chosen, rest);
}

// The next set of k floaters in lexicographic order of entry positions,
// passing over the sets the filter rules out.
bool FloaterSelection::Advance(Bracket& bracket, size_t k, const Filter* filter) {
  size_t position = static_cast<size_t>(bracket.Moved.back());
  Unfloat(bracket);
  for (;;) {
    int32_t found = -1;
    for (size_t j = position + 1; j < bracket.Entries.size(); ++j) {
      if (clock_.FloaterStep()) {
        UndoFloats(bracket);
        return false;
      }
      if (IsFloatCandidate(bracket, j) && MayFloatWith(bracket, j, filter)) {
        found = static_cast<int32_t>(j);
        break;
      }
    }
    if (found >= 0) {
      Float(bracket, found);
      if (bracket.Moved.size() == k) return true;
      position = static_cast<size_t>(found);
      continue;
    }
    if (bracket.Moved.empty()) return false;
    position = static_cast<size_t>(bracket.Moved.back());
    Unfloat(bracket);
  }
}

bool FloaterSelection::Select(Bracket& bracket, int32_t k, const Filter* filter) {
  if (k == 0) {
    if (bracket.Moved.empty()) return false;
    UndoFloats(bracket);
    return true;
  }
  if (static_cast<size_t>(k) == bracket.Moved.size()) return Advance(bracket, k, filter);
  UndoFloats(bracket);
  for (size_t j = 0; j < bracket.Entries.size(); ++j) {
    if (!IsFloatCandidate(bracket, j)) continue;
    Float(bracket, static_cast<int32_t>(j));
    if (bracket.Moved.size() != static_cast<size_t>(k)) continue;
    // The first set is the first candidates; when the filter rules it out,
    // the search goes on from it as from any other set.
    if (MayFloatSet(bracket, filter)) return true;
    return Advance(bracket, k, filter);
  }
  UndoFloats(bracket);
  return false;
}

bool FloaterSelection::MayFloatSet(const Bracket& bracket, const Filter* filter) const {
  if (!filter) return true;
  if (bracket.LeavesReceivedPlayerAbsent()) return false;
  return filter->wishes.MayComplete(FloatedWishes(bracket), PairingCuts::WishCounts{});
}

PairingCuts::WishCounts FloaterSelection::FloatedWishes(const Bracket& bracket) const {
  PairingCuts::WishCounts wishes{};
  for (int32_t moved : bracket.Moved) ++wishes[cuts_.KindOf(bracket.Entries[moved].ColourPreference)];
  return wishes;
}

// Floaters are chosen in the order of the entries, and received players come
// last in the order they came; so the first received player to float decides
// what LeavesReceivedPlayerAbsent says of every set made from here on.
bool FloaterSelection::MissesReceivedPlayer(const Bracket& bracket, size_t entry, const Filter& filter) const {
  if (filter.kept < 0) return false;
  const int32_t index = bracket.ReceivedIndex(entry);
  if (index < 0) return false;
  for (int32_t moved : bracket.Moved)
    if (bracket.ReceivedIndex(static_cast<size_t>(moved)) >= 0) return false;  // decided before
  return index < PairingCuts::FirstFloatableReceived(filter.kept);
}

}  // namespace tourney
