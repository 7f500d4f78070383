#include "tourney/PairingCuts.h"

#include "tourney/BlossomMatching.h"
#include "tourney/Bracket.h"
#include "tourney/SwissPairer.h"
#include "tourney/Tourney.h"

#include <algorithm>

namespace {

constexpr std::array<int32_t, 3> kLevels{4, 8, 16};
// The largest merged rest whose pairability is tested with a matching.
constexpr int32_t kMostMergedPlayers = 160;

}  // namespace

PairingCuts::PairingCuts(SwissPairer& pairer) : pairer_(pairer) {}

void PairingCuts::HardWishes::Count(int32_t wish, bool coloursMatter) {
  if (!coloursMatter) return;
  for (size_t i = 0; i < kLevels.size(); ++i) {
    if (!SwissPairer::IsHardWish(wish, kLevels[i])) continue;
    ++(SwissPairer::WishesWhite(wish) ? white : black)[i];
  }
}

int32_t PairingCuts::HardWishes::Excess(int32_t levelIndex, int32_t n) const {
  const int32_t half = n / 2;
  return std::max(0, white[levelIndex] - half) + std::max(0, black[levelIndex] - half);
}

int32_t PairingCuts::LevelIndex(int32_t n) const {
  const int32_t level = pairer_.LevelFor(n);
  return level == 4 ? 0 : level == 8 ? 1 : 2;
}

bool PairingCuts::ColourCountsFit(const Bracket& bracket) const {
  const bool coloursMatter = pairer_.Owner().SubRounds <= 1;
  HardWishes hard;
  for (const auto& entry : bracket.Entries)
    if (entry.IsUnpaired()) hard.Count(entry.ColourPreference, coloursMatter);
  const int32_t n = bracket.Unpaired;
  const int32_t levelIndex = bracket.ColourLevel == 4 ? 0 : bracket.ColourLevel == 8 ? 1 : 2;
  return n % 2 == 0 && hard.Excess(levelIndex, n) == 0;
}

// A bracket floats out the parity of its players plus any even number within
// the budget (and at most half of its entries); the players it keeps must pass
// the colour count with the floaters taken from the hardest wishes. Floating
// the parity costs budget 1, which every mode has.
int32_t PairingCuts::BudgetNeeded(int32_t entries, const HardWishes& hard, const ChainLink& link,
                                  const ChainLink* next) const {
  const int32_t parity = entries % 2;
  const int32_t received = std::max(0, entries - link.own);
  auto fits = [&](int32_t out) {
    const int32_t kept = entries - out;
    const int32_t level = LevelIndex(kept);
    if (hard.Excess(level, kept) > out) return false;
    return link.own - 2 * link.ownPairs[level] <= received + out;
  };
  if (!next) return parity == 0 && fits(0) ? 1 : kNever;
  int32_t best = kNever;
  for (int32_t out = parity; out <= entries; out += 2) {
    if (out > 0 && (out >= entries || out > entries / 2)) break;
    if (!fits(out)) continue;
    // (Never beyond the table, as received players are bounded; taken as possible.)
    const bool known = out < static_cast<int32_t>(next->budgetNeeded.size());
    const int32_t below = known ? next->budgetNeeded[out] : 1;
    if (below == kNever) continue;
    best = std::min(best, std::max({out, 1, below}));
  }
  return best;
}

void PairingCuts::Prepare(const Bracket* first) {
  chain_.clear();
  mergedAnswers_.clear();
  const bool coloursMatter = pairer_.Owner().SubRounds <= 1;
  for (const Bracket* b = first; b; b = b->Next) {
    ChainLink link;
    // Its own players: those present or floated away, not those floated in.
    for (const auto& entry : b->Entries) {
      if (std::find(b->Received.begin(), b->Received.end(), entry.PlayerNumber) != b->Received.end())
        continue;
      ++link.own;
      link.hard.Count(entry.ColourPreference, coloursMatter);
    }
    CountOwnPairs(*b, link);
    if (!chain_.empty()) link.maxReceived = (chain_.back().own + chain_.back().maxReceived) / 2;
    chain_.push_back(link);
  }
  for (size_t j = chain_.size(); j-- > 0;) {
    ChainLink& link = chain_[j];
    const ChainLink* next = j + 1 < chain_.size() ? &chain_[j + 1] : nullptr;
    link.budgetNeeded.assign(static_cast<size_t>(link.maxReceived) + 1, kNever);
    for (int32_t in = 0; in <= link.maxReceived; ++in) {
      // A received player counts as one without a wish: the most lenient.
      link.budgetNeeded[in] = BudgetNeeded(link.own + in, link.hard, link, next);
    }
  }
}

void PairingCuts::CountOwnPairs(const Bracket& bracket, ChainLink& link) const {
  std::vector<int32_t> numbers;
  std::vector<int32_t> wishes;
  for (const auto& entry : bracket.Entries) {
    if (std::find(bracket.Received.begin(), bracket.Received.end(), entry.PlayerNumber) !=
        bracket.Received.end())
      continue;
    numbers.push_back(entry.PlayerNumber);
    wishes.push_back(entry.ColourPreference);
  }
  const int32_t n = static_cast<int32_t>(numbers.size());
  link.ownPairs.fill(n / 2);
  if (n > kMostMergedPlayers) return;
  const bool coloursMatter = pairer_.Owner().SubRounds <= 1;
  for (size_t level = 0; level < kLevels.size(); ++level) {
    std::vector<BlossomMatching::Edge> edges;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n; ++j)
        if (!pairer_.HaveMet(numbers[i], numbers[j]) &&
            (!coloursMatter || SwissPairer::ColoursFit(wishes[i], wishes[j], kLevels[level])))
          edges.push_back({i, j, 0});
    link.ownPairs[level] = BlossomMatching::MaximumCardinality(n, edges);
  }
}

bool PairingCuts::MayPairFrom(const Bracket& bracket, int32_t mode, int32_t f) {
  const size_t position = static_cast<size_t>(bracket.Number - 1);
  if (bracket.Number < 1 || position >= chain_.size()) return true;
  if (mode == SwissPairer::kFull) return MergedRestPairs(bracket);

  // The bracket itself holds its own and its received players with their wishes.
  const bool coloursMatter = pairer_.Owner().SubRounds <= 1;
  HardWishes hard;
  int32_t present = 0;
  for (const auto& entry : bracket.Entries) {
    if (!entry.IsPresent()) continue;
    ++present;
    hard.Count(entry.ColourPreference, coloursMatter);
  }
  const ChainLink* next = bracket.Next && position + 1 < chain_.size() ? &chain_[position + 1] : nullptr;
  if (bracket.Next && !next) return true;
  const int32_t budget = mode == SwissPairer::kPlain ? 1 : std::max(f, 1);
  return BudgetNeeded(present, hard, chain_[position], next) <= budget;
}

// The players of this bracket and of every bracket below it, paired as one.
bool PairingCuts::MergedRestPairs(const Bracket& bracket) {
  std::vector<int32_t> key{bracket.Number};
  key.insert(key.end(), bracket.Received.begin(), bracket.Received.end());
  std::sort(key.begin() + 1, key.end());
  if (auto known = mergedAnswers_.find(key); known != mergedAnswers_.end()) return known->second;

  std::vector<int32_t> numbers;
  std::vector<int32_t> wishes;
  for (const Bracket* b = &bracket; b; b = b->Next) {
    for (const auto& entry : b->Entries) {
      if (!entry.IsPresent()) continue;
      numbers.push_back(entry.PlayerNumber);
      wishes.push_back(entry.ColourPreference);
    }
  }
  const int32_t n = static_cast<int32_t>(numbers.size());
  bool pairs = n % 2 == 0;
  if (pairs) {
    HardWishes hard;
    for (int32_t wish : wishes) hard.Count(wish, pairer_.Owner().SubRounds <= 1);
    pairs = hard.Excess(LevelIndex(n), n) == 0;
  }
  // The matching costs the square of the players; large rests are left to the search.
  if (pairs && n <= kMostMergedPlayers) {
    const bool coloursMatter = pairer_.Owner().SubRounds <= 1;
    const int32_t level = pairer_.LevelFor(n);
    std::vector<BlossomMatching::Edge> edges;
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = i + 1; j < n; ++j) {
        if (pairer_.HaveMet(numbers[i], numbers[j])) continue;
        if (coloursMatter && !SwissPairer::ColoursFit(wishes[i], wishes[j], level)) continue;
        edges.push_back({i, j, 0});
      }
    }
    pairs = BlossomMatching::MaximumCardinality(n, edges) == n / 2;
  }
  mergedAnswers_.emplace(std::move(key), pairs);
  return pairs;
}
