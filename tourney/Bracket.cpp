#include "tourney/Bracket.h"

#include "tourney/Player.h"

#include <algorithm>

namespace tourney {

Bracket::~Bracket() = default;

void Bracket::AddEntry(const Player& player) {
  Entries.emplace_back(player.Number, player.ColourPreference);
  RecountUnpaired();
}

void Bracket::RemoveEntry(int32_t playerNumber) {
  const int32_t position = FindEntry(playerNumber);
  if (position < 0) return;
  Entries.erase(Entries.begin() + position);
  --Unpaired;
}

void Bracket::RecountUnpaired() {
  Unpaired = static_cast<int32_t>(
      std::count_if(Entries.begin(), Entries.end(), [](const BracketEntry& e) { return e.IsUnpaired(); }));
}

int32_t Bracket::FindEntry(int32_t playerNumber) const {
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].PlayerNumber == playerNumber) return static_cast<int32_t>(i);
  return -1;
}

int32_t Bracket::FindPresentEntry(int32_t playerNumber) const {
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].PlayerNumber == playerNumber && Entries[i].IsPresent()) return static_cast<int32_t>(i);
  return -1;
}

bool Bracket::HasUnpairedEntry() const {
  return std::any_of(Entries.begin(), Entries.end(), [](const BracketEntry& e) { return e.IsUnpaired(); });
}

// Floats append their players in the order they are received, so the i-th
// received player is usually found among the last entries. (A player is never
// in a bracket twice: a float leaves the bracket it comes from, and a merge
// only happens when the bracket has no floats out.)
int32_t Bracket::ReceivedEntry(size_t i) const {
  if (Entries.size() >= Received.size()) {
    const size_t guess = Entries.size() - Received.size() + i;
    if (Entries[guess].PlayerNumber == Received[i]) return static_cast<int32_t>(guess);
  }
  return FindEntry(Received[i]);
}

int32_t Bracket::ReceivedIndex(size_t entry) const {
  const int32_t number = Entries[entry].PlayerNumber;
  const auto it = std::find(Received.begin(), Received.end(), number);
  return it == Received.end() ? -1 : static_cast<int32_t>(it - Received.begin());
}

// Every present received player before the absent one takes one partner at most.
bool Bracket::LeavesReceivedPlayerAbsent() const {
  int32_t left = Unpaired;
  for (size_t i = 0; i < Received.size(); ++i) {
    const int32_t e = ReceivedEntry(i);
    if (e < 0) continue;
    if (Entries[e].IsPresent()) {
      left -= 2;
      continue;
    }
    return left > 2;
  }
  return false;
}

void Bracket::SaveCopy() {
  SavedCopy = std::make_unique<Bracket>();
  SavedCopy->Number = Number;
  SavedCopy->ColourLevel = ColourLevel;
  SavedCopy->Unpaired = Unpaired;
  SavedCopy->Entries = Entries;
  SavedCopy->Received = Received;
  SavedCopy->Moved = Moved;
  SavedCopy->Next = Next;
  SavedNext = Next;
}

void Bracket::RestoreCopy() {
  if (!SavedCopy) return;
  Number = SavedCopy->Number;
  ColourLevel = SavedCopy->ColourLevel;
  Unpaired = SavedCopy->Unpaired;
  Entries = std::move(SavedCopy->Entries);
  Received = std::move(SavedCopy->Received);
  Moved = std::move(SavedCopy->Moved);
  Next = SavedNext;
  SavedNext = nullptr;
  SavedCopy.reset();
}

}  // namespace tourney
