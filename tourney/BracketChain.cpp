/*
 * Groups the players still without a game in the current round into brackets and keeps these as a
 * numbered, linked chain. Create gathers the candidates, sorts them into score windows, moves
 * players with no possible opponent down a bracket, merges a last bracket that still holds such a
 * player into the one before, and links what remains. The steps work on a plain vector of
 * pointers; the Next links and numbers are set by Link at the end. The chain owns its brackets
 * until the next Create, which frees them all.
 */
#include "tourney/BracketChain.h"

#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "tourney/MeetingIndex.h"
#include "tourney/Tourney.h"

#include <algorithm>

using namespace platform;

namespace tourney {

BracketChain::BracketChain(const Tourney& tourney, const MeetingIndex& meetings, Output& output)
    : tourney_(tourney), meetings_(meetings), out_(output) {}

// Pointers handed out by First or Find dangle after this, so nobody may hold one across a Create.
void BracketChain::Destroy() {
  first_ = nullptr;
  brackets_.clear();
}

// Each bracket is allocated separately, so references to it stay valid while brackets_ grows. A
// bracket later dropped from the chain remains owned here until Destroy.
Bracket& BracketChain::NewBracket() {
  brackets_.push_back(std::make_unique<Bracket>());
  return *brackets_.back();
}

void BracketChain::Link(const std::vector<Bracket*>& chain) {
  first_ = chain.empty() ? nullptr : chain.front();
  for (size_t i = 0; i < chain.size(); ++i) {
    chain[i]->Next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    chain[i]->Number = static_cast<int32_t>(i + 1);
  }
}

size_t BracketChain::Length() const {
  size_t length = 0;
  for (const Bracket* b = first_; b; b = b->Next) ++length;
  return length;
}

Bracket* BracketChain::Find(int32_t number) const {
  for (Bracket* b = first_; b; b = b->Next)
    if (b->Number == number) return b;
  return nullptr;
}

// Windows of size + 1 scores, from the top score down (or from the lowest
// score of the tourney up); each window that holds somebody is a bracket.
void BracketChain::FillScoreWindows(const std::vector<int32_t>& candidates, int32_t size, Layout layout,
                                    std::vector<Bracket*>& chain) {
  int32_t highest = 0;
  for (int32_t number : candidates) highest = std::max(highest, tourney_.FindByNumber(number)->Points);
  // A negative window would never move on; wide ones are counted in 64 bits.
  const int64_t window = std::max(size, 0);
  // Both ends of a window count, hence the one extra: with size 3 and a top score of 10 the
  // windows going down are 7 to 10, 3 to 6 and -1 to 2.
  const int64_t step = window + 1;

  auto fillWindow = [&](int64_t low, int64_t high) {
    Bracket* bracket = nullptr;
    for (int32_t number : candidates) {
      const Player& player = *tourney_.FindByNumber(number);
      if (player.Points < low || player.Points > high) continue;
      if (!bracket) bracket = &NewBracket();
      bracket->AddEntry(player);
    }
    if (bracket) chain.push_back(bracket);
  };

  if (layout == Layout::Down) {
    for (int64_t s = highest; s >= 0; s -= step) fillWindow(s - window, s);
  } else {
    int32_t lowest = highest;
    for (const auto& player : tourney_.Players) lowest = std::min(lowest, player->Points);
    for (int64_t s = lowest; s <= highest; s += step) fillWindow(s, s + window);
  }
}

// A player alone in his bracket finds nobody here either, so he counts as unpairable.
bool BracketChain::CanMeetInside(const Bracket& bracket, size_t entry) const {
  const int32_t number = bracket.Entries[entry].PlayerNumber;
  for (size_t j = 0; j < bracket.Entries.size(); ++j)
    if (j != entry && !meetings_.HaveMet(number, bracket.Entries[j].PlayerNumber)) return true;
  return false;
}

bool BracketChain::HasUnpairableEntry(const Bracket& bracket, int32_t& position) const {
  for (size_t i = 0; i < bracket.Entries.size(); ++i) {
    if (!CanMeetInside(bracket, i)) {
      position = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

// A player who has met everybody of his bracket moves to the end of the next one.
void BracketChain::PushUnpairableEntriesDown(std::vector<Bracket*>& chain) {
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    Bracket& bracket = *chain[i];
    int32_t position = 0;
    // Each removal is followed by a new scan: if 7 and 9 are alone and have met, 7 moves first,
    // then 9, now without company, and the bracket is left empty.
    while (HasUnpairableEntry(bracket, position)) {
      // Copied, because the erase below would invalidate a reference. Number and wish make a fresh
      // entry, and Received is left alone, so the player counts as one of the next bracket's own.
      const BracketEntry entry = bracket.Entries[position];
      bracket.Entries.erase(bracket.Entries.begin() + position);
      chain[i + 1]->Entries.push_back(BracketEntry(entry.PlayerNumber, entry.ColourPreference));
    }
    bracket.RecountUnpaired();
    chain[i + 1]->RecountUnpaired();
  }
  std::erase_if(chain, [](const Bracket* b) { return b->Entries.empty(); });
}

// The last bracket has nobody below it to float to, so it joins the one before.
void BracketChain::MergeUnpairableLastBracket(std::vector<Bracket*>& chain) {
  int32_t position = 0;
  // A merged bracket becomes the last and is tested again, so the merging can climb up to the
  // first bracket, which stays even if somebody in it has no opponent.
  while (chain.size() >= 2 && HasUnpairableEntry(*chain.back(), position)) {
    Bracket& last = *chain.back();
    Bracket& before = *chain[chain.size() - 2];
    before.Entries.insert(before.Entries.end(), last.Entries.begin(), last.Entries.end());
    before.RecountUnpaired();
    chain.pop_back();
  }
}

bool BracketChain::Create(int32_t size, Layout layout) {
  std::vector<int32_t> candidates;
  for (const auto& player : tourney_.Players)
    if (!player->HasGameInRound(tourney_.CurrentRound, false)) candidates.push_back(player->Number);

  Destroy();
  if (layout == Layout::OneBracket) {
    Bracket& bracket = NewBracket();
    for (int32_t number : candidates) bracket.AddEntry(*tourney_.FindByNumber(number));
    Link({&bracket});
    return true;
  }
  if (candidates.empty()) return false;

  std::vector<Bracket*> chain;
  FillScoreWindows(candidates, size, layout, chain);
  PushUnpairableEntriesDown(chain);
  MergeUnpairableLastBracket(chain);
  Link(chain);
  out_.Print("%d brackets created.\n", static_cast<int>(chain.size()));
  return true;
}

void BracketChain::Display(const Bracket& bracket) const {
  if (bracket.Entries.empty()) return;
  const Player* top = tourney_.FindByNumber(bracket.Entries.front().PlayerNumber);
  const int32_t points = top ? top->Points : 0;
  // Points are quarters, shown with one truncated decimal: 10 gives 2.5 and 11 gives 2.7.
  out_.Print("\nBracket %2d (%d.%d)\n", bracket.Number, points / 4, (points % 4) * 10 / 4);
  for (const BracketEntry& entry : bracket.Entries) {
    out_.Print("    %2d. %-15s", entry.PlayerNumber,
               text::ShowControls(tourney_.PlayerName(entry.PlayerNumber)).c_str());
    if (entry.Partner != BracketEntry::kNoPartner)
      out_.Print(" - %2d. %s", entry.Partner, text::ShowControls(tourney_.PlayerName(entry.Partner)).c_str());
    if (entry.Absent) out_.Print("      ABSENT");
    out_.Print("\n");
  }
}

void BracketChain::Show() const {
  for (const Bracket* b = first_; b; b = b->Next) Display(*b);
}

}  // namespace tourney
