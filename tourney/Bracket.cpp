#include "tourney/Bracket.h"

#include "tourney/Player.h"

#include <algorithm>

Bracket::Bracket(SwissPairer& pairer) : Pairer(pairer) {}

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
  Unpaired = static_cast<int32_t>(std::count_if(
      Entries.begin(), Entries.end(), [](const BracketEntry& e) { return e.IsUnpaired(); }));
}

int32_t Bracket::FindEntry(int32_t playerNumber) const {
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].PlayerNumber == playerNumber) return static_cast<int32_t>(i);
  return -1;
}

int32_t Bracket::FindPresentEntry(int32_t playerNumber) const {
  for (size_t i = 0; i < Entries.size(); ++i)
    if (Entries[i].PlayerNumber == playerNumber && Entries[i].IsPresent())
      return static_cast<int32_t>(i);
  return -1;
}

bool Bracket::HasUnpairedEntry() const {
  return std::any_of(Entries.begin(), Entries.end(),
                     [](const BracketEntry& e) { return e.IsUnpaired(); });
}

void Bracket::SaveCopy() {
  SavedCopy = std::make_unique<Bracket>(Pairer);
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
