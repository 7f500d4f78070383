/*
 * Finds partners for the present players of one bracket by backtracking. PairBracket sets the
 * colour level, lets the cuts reject hopeless brackets, and starts Search, which hands over to
 * SearchFrom; that picks the next player to pair, and the pairing methods try a partner and call
 * Search again for the rest. The state lives in the bracket itself, in Partner and Unpaired, so a
 * step that fails must put both back as they were. Long searches remember failed states. A
 * finished pairing is then reworked by swapping pairs for better colours.
 */
#include "tourney/BracketSearch.h"

#include "tourney/Bracket.h"
#include "tourney/ColourRules.h"
#include "tourney/MeetingIndex.h"
#include "tourney/MemoBudget.h"
#include "tourney/PairingCuts.h"
#include "tourney/SearchClock.h"
#include "tourney/SearchTuning.h"
#include "tourney/Tourney.h"

#include <algorithm>

namespace tourney {

namespace {

// Search calls of one PairBracket before failed states are remembered.
constexpr int32_t kSearchCallsBeforeRemembering = 2048;

}  // namespace

BracketSearch::BracketSearch(const Tourney& tourney, const MeetingIndex& meetings, SearchClock& clock,
                             const PairingCuts& cuts, const SearchTuning& tuning, MemoBudget& memo)
    : tourney_(tourney), meetings_(meetings), clock_(clock), cuts_(cuts), tuning_(tuning), memo_(memo) {}

void BracketSearch::Join(Bracket& bracket, int32_t a, int32_t b) {
  bracket.Entries[a].Partner = bracket.Entries[b].PlayerNumber;
  bracket.Entries[b].Partner = bracket.Entries[a].PlayerNumber;
}

// Changes the bracket when it succeeds: the two are joined and Unpaired drops by two, which the
// caller must take back if the rest fails. Partner is not checked, because the caller may have
// marked one of them kReserved; it is the caller who picks entries that are free.
bool BracketSearch::CanPair(Bracket& bracket, int32_t a, int32_t b) {
  if (a == b) return false;
  BracketEntry& ea = bracket.Entries[a];
  BracketEntry& eb = bracket.Entries[b];
  if (ea.Absent || eb.Absent) return false;
  if (meetings_.HaveMet(ea.PlayerNumber, eb.PlayerNumber)) return false;
  // When every pairing plays both colours, the wishes do not matter.
  if (tourney_.SubRounds <= 1 &&
      !ColourRules::ColoursFit(ea.ColourPreference, eb.ColourPreference, bracket.ColourLevel))
    return false;
  Join(bracket, a, b);
  bracket.Unpaired -= 2;
  return true;
}

bool BracketSearch::PairLastTwo(Bracket& bracket) {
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
bool BracketSearch::PairTopPlayer(Bracket& bracket) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  const int32_t size = static_cast<int32_t>(entries.size());
  // With eight free players at positions 0 to 7, half is 4 and c becomes 4, so the top player
  // tries 4, 5, 6, 7 and then 1, 2, 3.
  const int32_t half = bracket.Unpaired / 2;
  int32_t a = 0;
  while (a < size && !entries[a].IsUnpaired()) ++a;
  if (a == size) return false;
  // kReserved keeps the top player from being found as his own partner, while Unpaired still
  // counts him until CanPair joins him.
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
    // Starting at 0 again is fine, since the received players found in the bracket have partners
    // by now and SearchFrom steps over them.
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
  // No other top player is tried: this one needs a partner in any full pairing, so the whole state
  // has failed.
  entries[a].Partner = BracketEntry::kNoPartner;
  return false;
}

// A player floated into the bracket is paired before the others, with the
// first player from the top who fits.
bool BracketSearch::PairReceivedPlayer(Bracket& bracket, int32_t e, size_t i) {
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

size_t BracketSearch::WordsHash::operator()(const std::vector<uint64_t>& key) const {
  uint64_t hash = 1469598103934665603ull;
  for (uint64_t value : key) hash = (hash ^ value) * 1099511628211ull;
  return static_cast<size_t>(hash ^ (hash >> 29));
}

void BracketSearch::MakeSearchKey(const Bracket& bracket, size_t start, std::vector<uint64_t>& key) const {
  // One word for start, then one bit per entry: 70 entries need three words, and entry 69 is bit 5
  // of the last.
  key.assign(1 + (bracket.Entries.size() + 63) / 64, 0);
  key[0] = start;
  for (size_t i = 0; i < bracket.Entries.size(); ++i)
    if (bracket.Entries[i].IsUnpaired()) key[1 + i / 64] |= uint64_t{1} << (i % 64);
}

bool BracketSearch::Search(Bracket& bracket, size_t start) {
  if (clock_.Step()) return false;
  // Most brackets pair at the first try; remembering pays only in long searches.
  if (!tuning_.rememberFailures || ++bracketSearchCalls_ < kSearchCallsBeforeRemembering)
    return SearchFrom(bracket, start);
  MakeSearchKey(bracket, start, searchKey_);
  if (failedSearch_.contains(searchKey_)) return false;
  if (SearchFrom(bracket, start)) return true;
  // A failure caused by the clock proves nothing about the state, so it is not remembered. The key
  // is built anew because nested calls may have overwritten searchKey_.
  if (!clock_.TimedOut()) {
    // Search leaves the bracket as it found it, so the key is the same again.
    MakeSearchKey(bracket, start, searchKey_);
    if (memo_.MakeRoom(failedSearchBytes_, searchKey_.size() * sizeof(uint64_t))) failedSearch_.clear();
    failedSearch_.insert(searchKey_);
  }
  return false;
}

bool BracketSearch::SearchFrom(Bracket& bracket, size_t start) {
  for (size_t i = start;;) {
    const int32_t n = bracket.Unpaired;
    // The last two are paired directly, before the received players are looked at, so the order of
    // arrival no longer matters then.
    if (n == 2) return PairLastTwo(bracket);
    if (n == 0) return true;
    if (n % 2 != 0) return false;
    if (i >= bracket.Received.size()) return PairTopPlayer(bracket);
    const int32_t e = bracket.ReceivedEntry(i);
    // An absent received player without a partner also goes this way, and fails there because
    // CanPair refuses absent entries.
    if (e >= 0 && bracket.Entries[e].Partner == BracketEntry::kNoPartner) return PairReceivedPlayer(bracket, e, i);
    ++i;
    if (clock_.Step()) return false;
  }
}

bool BracketSearch::PairBracket(Bracket& bracket) {
  bracket.ColourLevel = tuning_.LevelFor(bracket.Unpaired);
  // Each floater set and each bracket is checked by colour counts first.
  if (tuning_.useCuts && (!cuts_.ColourCountsFit(bracket) || bracket.LeavesReceivedPlayerAbsent())) {
    ++cutCount_;
    return false;
  }
  // Keys name only the free players and the start, so remembered failures hold just for this
  // bracket at this colour level and must go before the next search.
  failedSearch_.clear();
  failedSearchBytes_ = 0;
  bracketSearchCalls_ = 0;
  if (!Search(bracket, 0)) return false;
  // Each swap turns two clashing pairs into two pairs of opposite wishes and makes no new clash,
  // so the loop ends.
  if (tourney_.CurrentRound >= 2)
    while (ImproveColours(bracket)) {
    }
  return true;
}

bool BracketSearch::SwapPairs(Bracket& bracket, int32_t a, int32_t b, const std::vector<int32_t>& entryOf) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  const int32_t pa = entryOf[entries[a].Partner];
  const int32_t pb = entryOf[entries[b].Partner];
  const int32_t na = entries[a].PlayerNumber, nb = entries[b].PlayerNumber;
  const int32_t npa = entries[pa].PlayerNumber, npb = entries[pb].PlayerNumber;
  // With 1-2 both wishing white and 3-4 both black, 1-4 and 3-2 are tried before 1-3 and 2-4. No
  // colour check is needed, as opposite wishes fit at any level.
  if (!meetings_.HaveMet(npb, na) && !meetings_.HaveMet(npa, nb)) {
    Join(bracket, a, pb);
    Join(bracket, b, pa);
    return true;
  }
  if (!meetings_.HaveMet(na, nb) && !meetings_.HaveMet(npa, npb)) {
    Join(bracket, a, b);
    Join(bracket, pa, pb);
    return true;
  }
  return false;
}

// Swaps two pairs whose players wish the same colour, one pair wishing white
// and the other black, so that both pairs get their colours.
bool BracketSearch::ImproveColours(Bracket& bracket) {
  std::vector<BracketEntry>& entries = bracket.Entries;
  int32_t highest = 0;
  // Partners count too, so that a partner's number can be looked up even if he has no present
  // entry; his slot then holds -1.
  for (const BracketEntry& e : entries) highest = std::max({highest, e.PlayerNumber, e.Partner});
  std::vector<int32_t> entryOf(static_cast<size_t>(highest) + 1, -1);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].IsPresent()) entryOf[entries[i].PlayerNumber] = static_cast<int32_t>(i);

  auto clashes = [&](size_t i) {
    const BracketEntry& e = entries[i];
    if (!e.IsPresent() || e.Partner < 1 || entryOf[e.Partner] < 0) return false;
    const BracketEntry& partner = entries[entryOf[e.Partner]];
    // A player without a wish has the even value 2 and so counts as black here.
    return ColourRules::WishesWhite(e.ColourPreference) == ColourRules::WishesWhite(partner.ColourPreference);
  };
  for (size_t a = 0; a < entries.size(); ++a) {
    if (!clashes(a)) continue;
    const bool aWhite = ColourRules::WishesWhite(entries[a].ColourPreference);
    for (size_t b = a + 1; b < entries.size(); ++b) {
      if (entries[b].PlayerNumber == entries[a].Partner || !clashes(b)) continue;
      if (ColourRules::WishesWhite(entries[b].ColourPreference) == aWhite) continue;
      if (SwapPairs(bracket, static_cast<int32_t>(a), static_cast<int32_t>(b), entryOf)) return true;
    }
  }
  return false;
}

void BracketSearch::Unpair(Bracket& bracket) {
  for (BracketEntry& entry : bracket.Entries) {
    if (entry.IsPresent() && entry.Partner != BracketEntry::kNoPartner) {
      entry.Partner = BracketEntry::kNoPartner;
      ++bracket.Unpaired;
    }
  }
}

}  // namespace tourney
