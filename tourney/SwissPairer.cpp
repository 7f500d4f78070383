#include "tourney/SwissPairer.h"

#include "platform/Output.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

#include <algorithm>

namespace {

bool IsMildWish(int32_t wish) { return wish == 4 || wish == 5; }
bool IsStrongWish(int32_t wish) { return wish == 8 || wish == 9; }

// How often a time step reads the clock; the time-out flag is checked at every step.
constexpr int32_t kClockInterval = 32;
// SelectFloaters looks at the time every this many candidate steps.
constexpr int32_t kFloaterTimeInterval = 100;
// What an entry of a remembered-failures table costs beyond its key: the
// node, the hash bucket and the key's own allocation.
constexpr size_t kEntryOverhead = 64;
// Search calls of one PairBracket before failed states are remembered.
constexpr int32_t kSearchCallsBeforeRemembering = 2048;

}  // namespace

SwissPairer::SwissPairer(Tourney& tourney)
    : TimeLimit(Settings::Instance().SwissPairTimeout), tourney_(tourney) {}

SwissPairer::~SwissPairer() = default;

bool SwissPairer::IsHardWish(int32_t wish, int32_t level) {
  if (wish == 2 || level == 2) return false;
  if (level == 4) return true;
  if (IsMildWish(wish)) return false;
  return level == 8 || !IsStrongWish(wish);
}

bool SwissPairer::ColoursFit(int32_t pa, int32_t pb, int32_t level) {
  if (WishesWhite(pa) != WishesWhite(pb)) return true;
  return !IsHardWish(pa, level) || !IsHardWish(pb, level);
}

int32_t SwissPairer::LevelFor(int32_t unpaired) const {
  int32_t level = 16;
  if (unpaired <= StrongSize) level = 8;
  if (unpaired <= WeakSize) level = 4;
  return level;
}

// ---------------------------------------------------------------- brackets --

void SwissPairer::DestroyBrackets() {
  first_ = nullptr;
  brackets_.clear();
}

Bracket& SwissPairer::NewBracket() {
  brackets_.push_back(std::make_unique<Bracket>(*this));
  return *brackets_.back();
}

void SwissPairer::ChainBrackets(const std::vector<Bracket*>& chain) {
  first_ = chain.empty() ? nullptr : chain.front();
  for (size_t i = 0; i < chain.size(); ++i) {
    chain[i]->Next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    chain[i]->Number = static_cast<int32_t>(i + 1);
  }
}

size_t SwissPairer::ChainLength() const {
  size_t length = 0;
  for (const Bracket* b = first_; b; b = b->Next) ++length;
  return length;
}

Bracket* SwissPairer::FindBracket(int32_t number) const {
  for (Bracket* b = first_; b; b = b->Next)
    if (b->Number == number) return b;
  return nullptr;
}

// Windows of size + 1 scores, from the top score down (or from the lowest
// score of the tourney up); each window that holds somebody is a bracket.
void SwissPairer::FillScoreWindows(const std::vector<int32_t>& candidates, int32_t size,
                                   int32_t mode, std::vector<Bracket*>& chain) {
  int32_t highest = 0;
  for (int32_t number : candidates)
    highest = std::max(highest, tourney_.FindByNumber(number)->Points);
  // A negative window would never move on; wide ones are counted in 64 bits.
  const int64_t window = std::max(size, 0);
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

  if (mode == kDown) {
    for (int64_t s = highest; s >= 0; s -= step) fillWindow(s - window, s);
  } else {
    int32_t lowest = highest;
    for (const auto& player : tourney_.Players) lowest = std::min(lowest, player->Points);
    for (int64_t s = lowest; s <= highest; s += step) fillWindow(s, s + window);
  }
}

bool SwissPairer::CanMeetInside(const Bracket& bracket, size_t entry) const {
  const int32_t number = bracket.Entries[entry].PlayerNumber;
  for (size_t j = 0; j < bracket.Entries.size(); ++j)
    if (j != entry && !HaveMet(number, bracket.Entries[j].PlayerNumber)) return true;
  return false;
}

bool SwissPairer::HasUnpairableEntry(const Bracket& bracket, int32_t& position) const {
  for (size_t i = 0; i < bracket.Entries.size(); ++i) {
    if (!CanMeetInside(bracket, i)) {
      position = static_cast<int32_t>(i);
      return true;
    }
  }
  return false;
}

// A player who has met everybody of his bracket moves to the end of the next one.
void SwissPairer::PushUnpairableEntriesDown(std::vector<Bracket*>& chain) {
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    Bracket& bracket = *chain[i];
    int32_t position = 0;
    while (HasUnpairableEntry(bracket, position)) {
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
void SwissPairer::MergeUnpairableLastBracket(std::vector<Bracket*>& chain) {
  int32_t position = 0;
  while (chain.size() >= 2 && HasUnpairableEntry(*chain.back(), position)) {
    Bracket& last = *chain.back();
    Bracket& before = *chain[chain.size() - 2];
    before.Entries.insert(before.Entries.end(), last.Entries.begin(), last.Entries.end());
    before.RecountUnpaired();
    chain.pop_back();
  }
}

bool SwissPairer::CreateBrackets(int32_t size, int32_t mode) {
  IndexMeetings();
  std::vector<int32_t> candidates;
  for (const auto& player : tourney_.Players)
    if (!player->HasGameInRound(tourney_.CurrentRound, false)) candidates.push_back(player->Number);

  DestroyBrackets();
  if (mode == kOneBracket) {
    Bracket& bracket = NewBracket();
    for (int32_t number : candidates) bracket.AddEntry(*tourney_.FindByNumber(number));
    ChainBrackets({&bracket});
    return true;
  }
  if (candidates.empty()) return false;

  std::vector<Bracket*> chain;
  FillScoreWindows(candidates, size, mode, chain);
  PushUnpairableEntriesDown(chain);
  MergeUnpairableLastBracket(chain);
  ChainBrackets(chain);
  Output::Instance().Print("%d brackets created.\n", static_cast<int>(chain.size()));
  return true;
}

void SwissPairer::Display(const Bracket& bracket) const {
  if (bracket.Entries.empty()) return;
  Output& out = Output::Instance();
  const Player* top = tourney_.FindByNumber(bracket.Entries.front().PlayerNumber);
  const int32_t points = top ? top->Points : 0;
  out.Print("\nBracket %2d (%d.%d)\n", bracket.Number, points / 4, (points % 4) * 10 / 4);
  for (const BracketEntry& entry : bracket.Entries) {
    out.Print("    %2d. %-15s", entry.PlayerNumber, tourney_.PlayerName(entry.PlayerNumber).c_str());
    if (entry.Partner != BracketEntry::kNoPartner)
      out.Print(" - %2d. %s", entry.Partner, tourney_.PlayerName(entry.Partner).c_str());
    if (entry.Absent) out.Print("      ABSENT");
    out.Print("\n");
  }
}

void SwissPairer::ShowBrackets() const {
  for (const Bracket* b = first_; b; b = b->Next) Display(*b);
}

// ------------------------------------------------------------ who met whom --

void SwissPairer::IndexMeetings() {
  int32_t players = static_cast<int32_t>(tourney_.Players.size());
  for (const auto& game : tourney_.Games)
    players = std::max({players, game->WhiteNumber, game->BlackNumber});
  metPlayers_ = players;
  metRowWords_ = static_cast<size_t>(players) / 64 + 1;
  met_.assign(metRowWords_ * (static_cast<size_t>(players) + 1), 0);
  auto mark = [this](int32_t a, int32_t b) {
    met_[static_cast<size_t>(a) * metRowWords_ + static_cast<size_t>(b) / 64] |= uint64_t{1} << (b % 64);
  };
  for (int32_t n = 0; n <= players; ++n) mark(n, n);
  for (const auto& game : tourney_.Games) {
    if (game->Status != GameStatus::READY) continue;
    if (game->WhiteNumber < 0 || game->BlackNumber < 0) continue;
    mark(game->WhiteNumber, game->BlackNumber);
    mark(game->BlackNumber, game->WhiteNumber);
  }
}

bool SwissPairer::HaveMet(int32_t a, int32_t b) const {
  if (a == b) return true;
  if (a < 0 || b < 0 || a > metPlayers_ || b > metPlayers_) return false;
  return (met_[static_cast<size_t>(a) * metRowWords_ + static_cast<size_t>(b) / 64] >> (b % 64)) & 1;
}

// ------------------------------------------------------------------ memory --

bool SwissPairer::MakeRoom(size_t& used, size_t keyBytes) {
  const size_t entry = keyBytes + kEntryOverhead;
  bool evict = false;
  if (used + entry > MemoBytes) {
    // The table is dropped as a whole: the search stays correct without
    // it and learns again what it still needs.
    used = 0;
    evict = true;
  }
  used += entry;
  peakMemoBytes_ = std::max(peakMemoBytes_, used);
  return evict;
}

// -------------------------------------------------------------------- time --

void SwissPairer::ResetTime() {
  IndexMeetings();
  startTime_ = Clock::SteadySeconds();
  timedOut_ = false;
  steps_ = 0;
  floaterSteps_ = 0;
  // Each attempt starts the alternation afresh, so a round's colours follow
  // from the tourney alone, not from what was paired before in the program.
  colourAlternation_ = false;
}

bool SwissPairer::TimeReached() {
  if (timedOut_) return true;
  if (Clock::SteadySeconds() - startTime_ > TimeLimit) timedOut_ = true;
  return timedOut_;
}

bool SwissPairer::TimeStep() {
  ++steps_;
  if (timedOut_) return true;
  if (steps_ % kClockInterval != 0) return false;
  return TimeReached();
}

// ------------------------------------------------------------------ search --

void SwissPairer::Join(Bracket& bracket, int32_t a, int32_t b) {
  bracket.Entries[a].Partner = bracket.Entries[b].PlayerNumber;
  bracket.Entries[b].Partner = bracket.Entries[a].PlayerNumber;
}

bool SwissPairer::CanPair(Bracket& bracket, int32_t a, int32_t b) {
  if (a == b) return false;
  BracketEntry& ea = bracket.Entries[a];
  BracketEntry& eb = bracket.Entries[b];
  if (ea.Absent || eb.Absent) return false;
  if (HaveMet(ea.PlayerNumber, eb.PlayerNumber)) return false;
  // When every pairing plays both colours, the wishes do not matter.
  if (tourney_.SubRounds <= 1 &&
      !ColoursFit(ea.ColourPreference, eb.ColourPreference, bracket.ColourLevel))
    return false;
  Join(bracket, a, b);
  bracket.Unpaired -= 2;
  return true;
}

bool SwissPairer::PairLastTwo(Bracket& bracket) {
  int32_t a = -1;
  int32_t b = -1;
  for (size_t i = 0; i < bracket.Entries.size() && b < 0; ++i) {
    if (!bracket.Entries[i].IsUnpaired()) continue;
    (a < 0 ? a : b) = static_cast<int32_t>(i);
  }
  if (b < 0) return false;
  if (CanPair(bracket, a, b)) return true;
  bracket.Entries[a].Partner = BracketEntry::kNoPartner;
  bracket.Entries[b].Partner = BracketEntry::kNoPartner;
  bracket.Unpaired = 2;
  return false;
}

// The top player meets the first player of the lower half first, then the
// players below that one, then those above it.
bool SwissPairer::PairTopPlayer(Bracket& bracket) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  const int32_t size = static_cast<int32_t>(entries.size());
  const int32_t half = bracket.Unpaired / 2;
  int32_t a = 0;
  while (a < size && !entries[a].IsUnpaired()) ++a;
  if (a == size) return false;
  entries[a].Partner = BracketEntry::kReserved;

  int32_t c = -1;
  for (int32_t j = a + 1, seen = 0; j < size; ++j) {
    if (entries[j].IsUnpaired() && ++seen == half) {
      c = j;
      break;
    }
  }
  if (c < 0) {
    entries[a].Partner = BracketEntry::kNoPartner;
    return false;
  }

  auto tryPartner = [&](int32_t d) {
    if (!entries[d].IsUnpaired()) return false;
    if (!CanPair(bracket, a, d)) return false;
    if (Search(bracket, 0)) return true;
    bracket.Unpaired += 2;
    entries[d].Partner = BracketEntry::kNoPartner;
    entries[a].Partner = BracketEntry::kReserved;
    return false;
  };
  for (int32_t d = c; d < size; ++d)
    if (tryPartner(d)) return true;
  for (int32_t d = 0; d < c; ++d)
    if (tryPartner(d)) return true;
  entries[a].Partner = BracketEntry::kNoPartner;
  return false;
}

// A player floated into the bracket is paired before the others, with the
// first player from the top who fits.
bool SwissPairer::PairReceivedPlayer(Bracket& bracket, int32_t e, size_t i) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  entries[e].Partner = BracketEntry::kReserved;
  for (int32_t d = 0; d < static_cast<int32_t>(entries.size()); ++d) {
    if (!entries[d].IsUnpaired()) continue;
    if (!CanPair(bracket, e, d)) continue;
    if (Search(bracket, i + 1)) return true;
    bracket.Unpaired += 2;
    entries[d].Partner = BracketEntry::kNoPartner;
    entries[e].Partner = BracketEntry::kReserved;
  }
  entries[e].Partner = BracketEntry::kNoPartner;
  return false;
}

size_t SwissPairer::WordsHash::operator()(const std::vector<uint64_t>& key) const {
  uint64_t hash = 1469598103934665603ull;
  for (uint64_t value : key) hash = (hash ^ value) * 1099511628211ull;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

void SwissPairer::MakeSearchKey(const Bracket& bracket, size_t start, std::vector<uint64_t>& key) const {
  key.assign(1 + (bracket.Entries.size() + 63) / 64, 0);
  key[0] = start;
  for (size_t i = 0; i < bracket.Entries.size(); ++i)
    if (bracket.Entries[i].IsUnpaired()) key[1 + i / 64] |= uint64_t{1} << (i % 64);
}

bool SwissPairer::Search(Bracket& bracket, size_t start) {
  if (TimeStep()) return false;
  // Most brackets pair at the first try; remembering pays only in long searches.
  if (!RememberFailures || ++bracketSearchCalls_ < kSearchCallsBeforeRemembering)
    return SearchFrom(bracket, start);
  MakeSearchKey(bracket, start, searchKey_);
  if (failedSearch_.contains(searchKey_)) return false;
  if (SearchFrom(bracket, start)) return true;
  if (!timedOut_) {
    // Search leaves the bracket as it found it, so the key is the same again.
    MakeSearchKey(bracket, start, searchKey_);
    if (MakeRoom(failedSearchBytes_, searchKey_.size() * sizeof(uint64_t))) failedSearch_.clear();
    failedSearch_.insert(searchKey_);
  }
  return false;
}

// Floats append their players in the order they are received, so the i-th
// received player is usually found among the last entries. (A player is never
// in a bracket twice: a float leaves the bracket it comes from, and a merge
// only happens when the bracket has no floats out.)
int32_t SwissPairer::ReceivedEntry(const Bracket& bracket, size_t i) const {
  if (bracket.Entries.size() >= bracket.Received.size()) {
    const size_t guess = bracket.Entries.size() - bracket.Received.size() + i;
    if (bracket.Entries[guess].PlayerNumber == bracket.Received[i]) return static_cast<int32_t>(guess);
  }
  return bracket.FindEntry(bracket.Received[i]);
}

bool SwissPairer::SearchFrom(Bracket& bracket, size_t start) {
  for (size_t i = start;;) {
    const int32_t n = bracket.Unpaired;
    if (n == 2) return PairLastTwo(bracket);
    if (n == 0) return true;
    if (n % 2 != 0) return false;
    if (i >= bracket.Received.size()) return PairTopPlayer(bracket);
    const int32_t e = ReceivedEntry(bracket, i);
    if (e >= 0 && bracket.Entries[e].Partner == BracketEntry::kNoPartner)
      return PairReceivedPlayer(bracket, e, i);
    ++i;
    if (TimeStep()) return false;
  }
}

bool SwissPairer::PairBracket(Bracket& bracket) {
  bracket.ColourLevel = LevelFor(bracket.Unpaired);
  // Each floater set and each bracket is checked by colour counts first.
  if (UseCuts && (!cuts_.ColourCountsFit(bracket) || LeavesReceivedPlayerAbsent(bracket))) {
    ++cutCount_;
    return false;
  }
  failedSearch_.clear();
  failedSearchBytes_ = 0;
  bracketSearchCalls_ = 0;
  if (!Search(bracket, 0)) return false;
  if (tourney_.CurrentRound >= 2)
    while (ImproveColours(bracket)) {
    }
  return true;
}

bool SwissPairer::SwapPairs(Bracket& bracket, int32_t a, int32_t b,
                            const std::vector<int32_t>& entryOf) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  const int32_t pa = entryOf[entries[a].Partner];
  const int32_t pb = entryOf[entries[b].Partner];
  const int32_t na = entries[a].PlayerNumber, nb = entries[b].PlayerNumber;
  const int32_t npa = entries[pa].PlayerNumber, npb = entries[pb].PlayerNumber;
  if (!HaveMet(npb, na) && !HaveMet(npa, nb)) {
    Join(bracket, a, pb);
    Join(bracket, b, pa);
    return true;
  }
  if (!HaveMet(na, nb) && !HaveMet(npa, npb)) {
    Join(bracket, a, b);
    Join(bracket, pa, pb);
    return true;
  }
  return false;
}

// Swaps two pairs whose players wish the same colour, one pair wishing white
// and the other black, so that both pairs get their colours.
bool SwissPairer::ImproveColours(Bracket& bracket) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  int32_t highest = 0;
  for (const BracketEntry& e : entries) highest = std::max({highest, e.PlayerNumber, e.Partner});
  std::vector<int32_t> entryOf(static_cast<size_t>(highest) + 1, -1);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].IsPresent()) entryOf[entries[i].PlayerNumber] = static_cast<int32_t>(i);

  auto clashes = [&](size_t i) {
    const BracketEntry& e = entries[i];
    if (!e.IsPresent() || e.Partner < 1 || entryOf[e.Partner] < 0) return false;
    return WishesWhite(e.ColourPreference) == WishesWhite(entries[entryOf[e.Partner]].ColourPreference);
  };
  for (size_t a = 0; a < entries.size(); ++a) {
    if (!clashes(a)) continue;
    const bool aWhite = WishesWhite(entries[a].ColourPreference);
    for (size_t b = a + 1; b < entries.size(); ++b) {
      if (entries[b].PlayerNumber == entries[a].Partner || !clashes(b)) continue;
      if (WishesWhite(entries[b].ColourPreference) == aWhite) continue;
      if (SwapPairs(bracket, static_cast<int32_t>(a), static_cast<int32_t>(b), entryOf)) return true;
    }
  }
  return false;
}

void SwissPairer::Unpair(Bracket& bracket) {
  for (BracketEntry& entry : bracket.Entries) {
    if (entry.IsPresent() && entry.Partner != BracketEntry::kNoPartner) {
      entry.Partner = BracketEntry::kNoPartner;
      ++bracket.Unpaired;
    }
  }
}

// ------------------------------------------------------------------ floats --

void SwissPairer::Float(Bracket& bracket, int32_t k) {
  BracketEntry& entry = bracket.Entries[k];
  entry.Absent = 1;
  bracket.Moved.push_back(k);
  bracket.Next->AddEntry(*tourney_.FindByNumber(entry.PlayerNumber));
  bracket.Next->Received.push_back(entry.PlayerNumber);
  --bracket.Unpaired;
}

void SwissPairer::Unfloat(Bracket& bracket) {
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

void SwissPairer::UndoFloats(Bracket& bracket) {
  while (!bracket.Moved.empty()) Unfloat(bracket);
}

// A player may float when he is free and has somebody left to meet below.
bool SwissPairer::IsFloatCandidate(const Bracket& bracket, size_t entry) const {
  const BracketEntry& e = bracket.Entries[entry];
  if (!e.IsUnpaired()) return false;
  for (const BracketEntry& other : bracket.Next->Entries)
    if (!HaveMet(e.PlayerNumber, other.PlayerNumber)) return true;
  return false;
}

// Whether floating the entry, after those floated already, may still make a
// set of the wishes the filter allows (the later unpaired entries stand for
// the floaters still to come).
bool SwissPairer::MayFloatWith(const Bracket& bracket, size_t entry, const FloaterFilter* filter) const {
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
bool SwissPairer::AdvanceFloaters(Bracket& bracket, size_t k, const FloaterFilter* filter) {
  size_t position = static_cast<size_t>(bracket.Moved.back());
  Unfloat(bracket);
  for (;;) {
    int32_t found = -1;
    for (size_t j = position + 1; j < bracket.Entries.size(); ++j) {
      // The count runs over the whole attempt: most calls look at a few
      // candidates only, and a count per call would never reach the clock.
      if (++floaterSteps_ % kFloaterTimeInterval == 0 && TimeReached()) {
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

bool SwissPairer::SelectFloaters(Bracket& bracket, int32_t k, const FloaterFilter* filter) {
  if (k == 0) {
    if (bracket.Moved.empty()) return false;
    UndoFloats(bracket);
    return true;
  }
  if (static_cast<size_t>(k) == bracket.Moved.size()) return AdvanceFloaters(bracket, k, filter);
  UndoFloats(bracket);
  for (size_t j = 0; j < bracket.Entries.size(); ++j) {
    if (!IsFloatCandidate(bracket, j)) continue;
    Float(bracket, static_cast<int32_t>(j));
    if (bracket.Moved.size() != static_cast<size_t>(k)) continue;
    // The first set is the first candidates; when the filter rules it out,
    // the search goes on from it as from any other set.
    if (MayFloatSet(bracket, filter)) return true;
    return AdvanceFloaters(bracket, k, filter);
  }
  UndoFloats(bracket);
  return false;
}

bool SwissPairer::MayFloatSet(const Bracket& bracket, const FloaterFilter* filter) const {
  if (!filter) return true;
  if (LeavesReceivedPlayerAbsent(bracket)) return false;
  return filter->wishes.MayComplete(FloatedWishes(bracket), PairingCuts::WishCounts{});
}

PairingCuts::WishCounts SwissPairer::FloatedWishes(const Bracket& bracket) const {
  PairingCuts::WishCounts wishes{};
  for (int32_t moved : bracket.Moved) ++wishes[cuts_.KindOf(bracket.Entries[moved].ColourPreference)];
  return wishes;
}

int32_t SwissPairer::ReceivedIndex(const Bracket& bracket, size_t entry) const {
  const int32_t number = bracket.Entries[entry].PlayerNumber;
  const auto it = std::find(bracket.Received.begin(), bracket.Received.end(), number);
  return it == bracket.Received.end() ? -1 : static_cast<int32_t>(it - bracket.Received.begin());
}

// Floaters are chosen in the order of the entries, and received players come
// last in the order they came; so the first received player to float decides
// what LeavesReceivedPlayerAbsent says of every set made from here on.
bool SwissPairer::MissesReceivedPlayer(const Bracket& bracket, size_t entry,
                                       const FloaterFilter& filter) const {
  if (filter.kept < 0) return false;
  const int32_t index = ReceivedIndex(bracket, entry);
  if (index < 0) return false;
  for (int32_t moved : bracket.Moved)
    if (ReceivedIndex(bracket, static_cast<size_t>(moved)) >= 0) return false;  // decided before
  return index < PairingCuts::FirstFloatableReceived(filter.kept);
}

// The search pairs the received players first, in the order they came; one
// that has floated on again ends it, unless two players or fewer are left by
// then. Every present received player before it takes one partner at most.
bool SwissPairer::LeavesReceivedPlayerAbsent(const Bracket& bracket) const {
  int32_t left = bracket.Unpaired;
  for (size_t i = 0; i < bracket.Received.size(); ++i) {
    const int32_t e = ReceivedEntry(bracket, i);
    if (e < 0) continue;
    if (bracket.Entries[e].IsPresent()) {
      left -= 2;
      continue;
    }
    return left > 2;
  }
  return false;
}

SwissPairer::FloaterFilter SwissPairer::FilterFor(const Bracket& bracket, int32_t k, int32_t mode, int32_t f) {
  FloaterFilter filter;
  if (!UseCuts) return filter;
  filter.kept = bracket.Unpaired - k;
  if (ChainCutsApply()) filter.wishes = cuts_.FloaterWishesFor(bracket, k, mode, f);
  return filter;
}

// ------------------------------------------------------------ the chain --

int32_t SwissPairer::PairHere(Bracket& bracket, int32_t mode, int32_t f) {
  if (bracket.Unpaired % 2 != 0) return 7;
  if (!PairBracket(bracket)) return timedOut_ ? kTimeout : 1;
  if (!bracket.Next) return kPaired;
  const int32_t r = PairFrom(*bracket.Next, mode, f);
  if (r == kPaired) return kPaired;
  Unpair(bracket);
  return r == kTimeout ? kTimeout : 2;
}

int32_t SwissPairer::FloatAndPair(Bracket& bracket, int32_t mode, int32_t f) {
  if (!bracket.Next) return 4;
  const int32_t odd = bracket.Unpaired % 2 != 0 ? 1 : 0;
  for (int32_t k = odd; odd <= f && k <= f; k += 2) {
    const int32_t entries = static_cast<int32_t>(bracket.Entries.size());
    if (k >= entries || k > entries / 2) break;
    // Only floater sets whose wishes can pass the cuts are made at all.
    const FloaterFilter filter = FilterFor(bracket, k, mode, f);
    if (filter.wishes.NoneFits()) {
      ++cutCount_;
      continue;
    }
    while (SelectFloaters(bracket, k, &filter)) {
      int32_t r = 4;
      // The brackets below are checked with these floaters first: when they
      // cannot pair, pairing this bracket again cannot help.
      if (MayPairBelow(bracket, mode, f) && PairBracket(bracket)) {
        r = PairFrom(*bracket.Next, mode, f);
        if (r == kPaired) return kPaired;
      }
      Unpair(bracket);
      if (r == kTimeout || timedOut_) return kTimeout;
    }
    if (timedOut_) return kTimeout;
  }
  SelectFloaters(bracket, 0);
  return 4;
}

// The chain tests cost more than most searches take to succeed, so they start
// only once an attempt has run for a while (the pairing is the same either way).
bool SwissPairer::ChainCutsApply() {
  if (!UseCuts || steps_ < StepsBeforeChainCuts) return false;
  if (!cutsPrepared_) {
    cuts_.Prepare(first_);
    cutsPrepared_ = true;
  }
  return true;
}

bool SwissPairer::MayPairBelow(Bracket& bracket, int32_t mode, int32_t f) {
  if (!ChainCutsApply() || cuts_.MayPairFrom(*bracket.Next, mode, f)) return true;
  ++cutCount_;
  return false;
}

// The rest of the chain joins this bracket; undone when that fails too.
int32_t SwissPairer::MergeAndPair(Bracket& bracket) {
  bracket.SaveCopy();
  for (Bracket* b = bracket.Next; b; b = b->Next)
    bracket.Entries.insert(bracket.Entries.end(), b->Entries.begin(), b->Entries.end());
  bracket.RecountUnpaired();
  bracket.Next = nullptr;
  const int32_t r = PairHere(bracket, kPlain, 0);
  if (r == kPaired) return kPaired;
  bracket.RestoreCopy();
  return r == kTimeout ? kTimeout : 6;
}

size_t SwissPairer::KeyHash::operator()(const std::vector<int32_t>& key) const {
  uint64_t hash = 1469598103934665603ull;
  for (int32_t value : key) hash = (hash ^ static_cast<uint32_t>(value)) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

int32_t SwissPairer::PairFrom(Bracket& bracket, int32_t mode, int32_t f) {
  if (TimeStep()) return kTimeout;
  std::vector<int32_t> key{bracket.Number, mode, f};
  key.insert(key.end(), bracket.Received.begin(), bracket.Received.end());
  if (!RememberFailures) return PairFromHere(bracket, mode, f);
  if (auto known = failedPairFrom_.find(key); known != failedPairFrom_.end()) return known->second;
  const int32_t r = PairFromHere(bracket, mode, f);
  if (r == kPaired || r == kTimeout || timedOut_) return r;
  if (UseCuts && bracket.Received.empty()) cuts_.LearnFailure(bracket.Number, mode, f);
  if (MakeRoom(failedPairFromBytes_, key.size() * sizeof(int32_t))) failedPairFrom_.clear();
  failedPairFrom_.emplace(std::move(key), r);
  return r;
}

int32_t SwissPairer::PairFromHere(Bracket& bracket, int32_t mode, int32_t f) {
  if (ChainCutsApply() && !cuts_.MayPairFrom(bracket, mode, f)) {
    ++cutCount_;
    return mode == kPlain ? 1 : mode == kWithExtraFloats ? 4 : 6;
  }
  if (!bracket.Next) return PairHere(bracket, mode, f);

  const bool odd = bracket.Unpaired % 2 != 0;
  int32_t r = odd ? FloatAndPair(bracket, kPlain, 1) : PairHere(bracket, kPlain, 0);
  if (r == kPaired || r == kTimeout) return r;
  if (mode == kPlain) return 1;

  if (odd) {
    for (int32_t g = 1; g <= f; g += 2) {
      r = FloatAndPair(bracket, kWithExtraFloats, g);
      if (r == kPaired || r == kTimeout) return r;
    }
  } else {
    for (int32_t g = 2; g <= f; g += 2) {
      const int32_t here = PairHere(bracket, kWithExtraFloats, g);
      if (here == kPaired || here == kTimeout) return here;
      r = FloatAndPair(bracket, kWithExtraFloats, g);
      if (r == kPaired || r == kTimeout) return r;
    }
  }
  if (mode == kWithExtraFloats) return 4;

  const int32_t entries = static_cast<int32_t>(bracket.Entries.size());
  r = PairHere(bracket, kFull, entries);
  if (r == kPaired || r == kTimeout) return r;
  r = FloatAndPair(bracket, kFull, entries);
  if (r == kPaired || r == kTimeout) return r;
  return MergeAndPair(bracket);
}

bool SwissPairer::Pair(int32_t strong, int32_t weak) {
  StrongSize = strong;
  WeakSize = weak;
  ResetTime();
  failedPairFrom_.clear();
  failedPairFromBytes_ = 0;
  if (!first_) return false;
  cutsPrepared_ = false;
  cuts_.StartAttempt();
  const int32_t r = PairFrom(*first_, kFull, 0);
  if (r == kTimeout || (r != kPaired && timedOut_)) {
    ++timeoutCount_;
    Output::Instance().Print("\n*********************\nTimeout!!!\n*********************\n\n");
    return false;
  }
  return r == kPaired;
}

// ------------------------------------------------------------------- games --

void SwissPairer::CommitBracket(Bracket& bracket) {
  if (bracket.HasUnpairedEntry()) Display(bracket);
  std::vector<BracketEntry>& entries = bracket.Entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    BracketEntry& e = entries[i];
    if (e.Partner < 1) continue;
    const int32_t p = bracket.FindPresentEntry(e.Partner);
    if (p < 0) continue;
    BracketEntry& partner = entries[p];
    e.Partner = BracketEntry::kNoPartner;
    partner.Partner = BracketEntry::kNoPartner;

    const int32_t ew = e.ColourPreference;
    const int32_t qw = partner.ColourPreference;
    bool entryWhite;
    if (qw < ew) {
      entryWhite = WishesWhite(ew);
    } else if (qw > ew) {
      entryWhite = !WishesWhite(qw);
    } else {
      entryWhite = colourAlternation_;
      colourAlternation_ = !colourAlternation_;
    }
    const int32_t white = entryWhite ? e.PlayerNumber : partner.PlayerNumber;
    const int32_t black = entryWhite ? partner.PlayerNumber : e.PlayerNumber;
    tourney_.AddPairGames(white, black, tourney_.CurrentRound);
  }
}

void SwissPairer::Commit() {
  for (Bracket* b = first_; b; b = b->Next) CommitBracket(*b);
}
