#include "tourney/PairingCuts.h"

#include "tourney/BlossomMatching.h"
#include "tourney/Bracket.h"
#include "tourney/ColourRules.h"
#include "tourney/MeetingIndex.h"
#include "tourney/MemoBudget.h"
#include "tourney/SearchTuning.h"
#include "tourney/Tourney.h"

#include <algorithm>

namespace tourney {

namespace {

constexpr std::array<int32_t, 3> kLevels{4, 8, 16};
// The largest merged rest whose pairability is tested with a matching.
constexpr int32_t kMostMergedPlayers = 160;

// One wish of each kind, in the order of WishCounts.
constexpr std::array<int32_t, PairingCuts::kWishKinds> kKindWish{2, 4, 5, 8, 9, 16, 17};
// Floater sets looked at for one bracket and one set of received wishes
// before the budget is taken as the smallest not yet ruled out.
constexpr int32_t kMostFloaterSets = 20000;
// Received players of one wish that a remembered budget can hold.
constexpr int32_t kMostCountedOfAKind = 127;

int32_t CountOfPlayers(const PairingCuts::WishCounts& counts) {
  int32_t total = 0;
  for (int32_t c : counts) total += c;
  return total;
}

// Two players whose unbreakable wishes are for the same colour cannot meet.
bool HardWishesFit(const PairingCuts::WishCounts& counts, int32_t n, int32_t level) {
  int32_t white = 0;
  int32_t black = 0;
  for (size_t kind = 1; kind < kKindWish.size(); ++kind) {
    if (counts[kind] == 0 || !ColourRules::IsHardWish(kKindWish[kind], level)) continue;
    (ColourRules::WishesWhite(kKindWish[kind]) ? white : black) += counts[kind];
  }
  return white <= n / 2 && black <= n / 2;
}

// The smallest f with which a bracket of that parity passes a budget of at
// least `needed` on: the search hands on budgets of the bracket's parity only
// (1, 3, 5 ... from an odd bracket, 2, 4 ... from an even one), and budget 1
// is the plain mode.
// The budget of PairFrom(bracket, mode, f) in plain or extra-floats mode.
int32_t BudgetOf(SearchMode mode, int32_t f) { return mode == SearchMode::Plain ? 1 : std::max(f, 1); }

int32_t BudgetFor(int32_t needed, int32_t parity) {
  if (needed <= 1) return 1;
  return needed % 2 == parity ? needed : needed + 1;
}

// Calls visit(out) for every way of taking `size` players from `from`, by how
// many of each wish; stops as soon as visit returns true, and says whether it did.
template <typename Visit>
bool ForEachFloaterWishes(const PairingCuts::WishCounts& from, int32_t size, Visit&& visit) {
  PairingCuts::WishCounts out{};
  auto take = [&](auto&& self, size_t kind, int32_t left) -> bool {
    if (kind + 1 == PairingCuts::kWishKinds) {
      if (left > from[kind]) return false;
      out[kind] = left;
      return visit(static_cast<const PairingCuts::WishCounts&>(out));
    }
    for (int32_t taken = std::min(left, from[kind]); taken >= 0; --taken) {
      out[kind] = taken;
      if (self(self, kind + 1, left - taken)) return true;
    }
    return false;
  };
  return take(take, 0, size);
}

}  // namespace

PairingCuts::PairingCuts(const Tourney& tourney, const MeetingIndex& meetings, const SearchTuning& tuning,
                         MemoBudget& memo)
    : tourney_(tourney), meetings_(meetings), tuning_(tuning), memo_(memo) {}

// The search pairs a bracket's received players first, in the order they
// came; one that has floated on ends it while more than two players are left,
// and each received player before it takes one partner at most. So only the
// received players from place (kept - 2) / 2 on may float on.
int32_t PairingCuts::FirstFloatableReceived(int32_t kept) { return std::max(0, (kept - 1) / 2); }

size_t PairingCuts::WishKindOf(int32_t wish) {
  for (size_t kind = 0; kind < kKindWish.size(); ++kind)
    if (kKindWish[kind] == wish) return kind;
  return 0;  // an unknown wish counts as none: never the stricter count
}

int32_t PairingCuts::LevelIndex(int32_t n) const {
  const int32_t level = tuning_.LevelFor(n);
  return level == 4 ? 0 : level == 8 ? 1 : 2;
}

bool PairingCuts::ColourCountsFit(const Bracket& bracket) const {
  WishCounts counts{};
  const bool coloursMatter = tourney_.SubRounds <= 1;
  for (const auto& entry : bracket.Entries)
    if (entry.IsUnpaired() && coloursMatter) ++counts[WishKindOf(entry.ColourPreference)];
  const int32_t n = bracket.Unpaired;
  return n % 2 == 0 && HardWishesFit(counts, n, bracket.ColourLevel);
}

bool PairingCuts::KeptPlayersFit(const ChainLink& link, const WishCounts& kept, int32_t keptCount, int32_t received,
                                 int32_t out) const {
  const int32_t levelIndex = LevelIndex(keptCount);
  if (!HardWishesFit(kept, keptCount, kLevels[levelIndex])) return false;
  return link.own - 2 * link.ownPairs[levelIndex] <= received + out;
}

void PairingCuts::StartAttempt() {
  failedBudgets_.clear();
  budgets_.clear();
  budgetsBytes_ = 0;
}

void PairingCuts::LearnFailure(int32_t number, SearchMode mode, int32_t f) {
  if (number < 1 || mode == SearchMode::Full) return;
  const size_t position = static_cast<size_t>(number - 1);
  const int32_t budget = BudgetOf(mode, f);
  if (failedBudgets_.size() <= position) failedBudgets_.resize(position + 1, 0);
  if (failedBudgets_[position] >= budget) return;
  failedBudgets_[position] = budget;
  budgets_.clear();  // budgets counted from the smaller need are stale
  budgetsBytes_ = 0;
}

void PairingCuts::Prepare(const Bracket* first) {
  chain_.clear();
  budgets_.clear();  // what the search learned stays: it holds for the whole attempt
  budgetsBytes_ = 0;
  mergedAnswers_.clear();
  mergedAnswersBytes_ = 0;
  coloursMatter_ = tourney_.SubRounds <= 1;
  for (const Bracket* b = first; b; b = b->Next) {
    ChainLink link;
    // Its own players: those present or floated away, not those floated in.
    for (const auto& entry : b->Entries) {
      if (std::find(b->Received.begin(), b->Received.end(), entry.PlayerNumber) != b->Received.end()) continue;
      ++link.own;
      ++link.wishes[KindOf(entry.ColourPreference)];
    }
    CountOwnPairs(*b, link);
    chain_.push_back(link);
  }
}

int32_t PairingCuts::BudgetNeeded(size_t position, const WishCounts& received) {
  uint64_t key = position;
  for (int32_t count : received) {
    if (count > kMostCountedOfAKind) return 1;
    key = key << 7 | static_cast<uint64_t>(count);
  }
  if (position >= (uint64_t{1} << 14)) return 1;
  if (auto known = budgets_.find(key); known != budgets_.end()) return known->second;
  int32_t budget = BudgetNeededFrom(position, received);
  // With nothing floated in, the search itself may have shown a larger need.
  if (CountOfPlayers(received) == 0 && position < failedBudgets_.size() && budget != kNever)
    budget = std::max(budget, failedBudgets_[position] + 1);
  if (memo_.MakeRoom(budgetsBytes_, sizeof(key))) budgets_.clear();
  budgets_.emplace(key, budget);
  return budget;
}

// A bracket floats out the parity of its players plus any even number within
// the budget (and at most half of its entries); the players it keeps must
// pass the colour count, and the next bracket gets the floaters' wishes.
// Floating the parity costs budget 1, which every mode has. The budget here
// is the f of PairFrom(bracket, WithExtraFloats, f), with 1 for Plain.
int32_t PairingCuts::BudgetNeededFrom(size_t position, const WishCounts& received) {
  const ChainLink& link = chain_[position];
  WishCounts all = link.wishes;
  for (size_t kind = 0; kind < kWishKinds; ++kind) all[kind] += received[kind];
  const int32_t in = CountOfPlayers(received);
  const int32_t entries = link.own + in;
  if (position + 1 == chain_.size()) return entries % 2 == 0 && KeptPlayersFit(link, all, entries, in, 0) ? 1 : kNever;

  const WishCounts& own = link.wishes;
  const int32_t parity = entries % 2;
  int32_t best = kNever;
  int32_t looked = 0;
  for (int32_t size = parity; size <= entries; size += 2) {
    if (size > 0 && (size >= entries || size > entries / 2)) break;
    if (std::max(size, 1) >= best) break;
    const int32_t floatableReceived = std::max(0, in - FirstFloatableReceived(entries - size));
    const bool stopped = ForEachFloaterWishes(all, size, [&](const WishCounts& out) {
      if (++looked > kMostFloaterSets) return true;
      // Whatever the own players of a wish cannot give must be received players.
      int32_t fromReceived = 0;
      for (size_t k = 0; k < kWishKinds; ++k) fromReceived += std::max(0, out[k] - own[k]);
      if (fromReceived > floatableReceived) return false;
      WishCounts kept{};
      for (size_t k = 0; k < kWishKinds; ++k) kept[k] = all[k] - out[k];
      if (!KeptPlayersFit(link, kept, entries - size, in, size)) return false;
      const int32_t below = BudgetNeeded(position + 1, out);
      if (below == kNever) return false;
      best = std::min(best, BudgetFor(std::max(size, below), parity));
      return best <= BudgetFor(size, parity);
    });
    if (stopped && looked > kMostFloaterSets) return std::min(best, std::max(size, 1));
  }
  return best;
}

void PairingCuts::CountOwnPairs(const Bracket& bracket, ChainLink& link) const {
  std::vector<int32_t> numbers;
  std::vector<int32_t> wishes;
  for (const auto& entry : bracket.Entries) {
    if (std::find(bracket.Received.begin(), bracket.Received.end(), entry.PlayerNumber) != bracket.Received.end())
      continue;
    numbers.push_back(entry.PlayerNumber);
    wishes.push_back(entry.ColourPreference);
  }
  const int32_t n = static_cast<int32_t>(numbers.size());
  link.ownPairs.fill(n / 2);
  if (n > kMostMergedPlayers) return;
  const bool coloursMatter = tourney_.SubRounds <= 1;
  for (size_t level = 0; level < kLevels.size(); ++level) {
    std::vector<BlossomMatching::Edge> edges;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n; ++j)
        if (!meetings_.HaveMet(numbers[i], numbers[j]) &&
            (!coloursMatter || ColourRules::ColoursFit(wishes[i], wishes[j], kLevels[level])))
          edges.push_back({i, j, 0});
    link.ownPairs[level] = BlossomMatching::MaximumCardinality(n, edges);
  }
}

bool PairingCuts::ReceivedWishes(const Bracket& bracket, WishCounts& received) const {
  const size_t position = static_cast<size_t>(bracket.Number - 1);
  if (bracket.Number < 1 || position >= chain_.size()) return false;
  // A bracket the chain read as the last cannot have grown a next one.
  if (bracket.Next && position + 1 >= chain_.size()) return false;
  received.fill(0);
  for (const auto& entry : bracket.Entries)
    if (entry.IsPresent()) ++received[KindOf(entry.ColourPreference)];
  for (size_t kind = 0; kind < kWishKinds; ++kind) {
    received[kind] -= chain_[position].wishes[kind];
    if (received[kind] < 0) return false;
  }
  return true;
}

bool PairingCuts::MayPairFrom(const Bracket& bracket, SearchMode mode, int32_t f) {
  const size_t position = static_cast<size_t>(bracket.Number - 1);
  if (bracket.Number < 1 || position >= chain_.size()) return true;
  if (mode == SearchMode::Full) return MergedRestPairs(bracket);
  WishCounts received{};
  if (!ReceivedWishes(bracket, received)) return true;
  return BudgetNeeded(position, received) <= BudgetOf(mode, f);
}

bool PairingCuts::FloaterWishes::MayComplete(const WishCounts& chosen, const WishCounts& rest) const {
  if (!active_) return true;
  for (const WishCounts& wishes : fitting_) {
    bool fits = true;
    for (size_t kind = 0; kind < kWishKinds && fits; ++kind)
      fits = chosen[kind] <= wishes[kind] && wishes[kind] <= chosen[kind] + rest[kind];
    if (fits) return true;
  }
  return false;
}

PairingCuts::FloaterWishes PairingCuts::FloaterWishesFor(const Bracket& bracket, int32_t k, SearchMode mode,
                                                         int32_t f) {
  FloaterWishes result;
  const Bracket* next = bracket.Next;
  if (!next || k <= 0) return result;
  WishCounts all{};
  WishCounts floatable{};
  int32_t n = 0;
  for (const auto& entry : bracket.Entries) {
    if (entry.IsUnpaired()) ++n;
  }
  const int32_t kept = n - k;
  const auto& received = bracket.Received;
  const auto firstFloatable =
      received.begin() + std::min<ptrdiff_t>(FirstFloatableReceived(kept), static_cast<ptrdiff_t>(received.size()));
  for (const auto& entry : bracket.Entries) {
    if (!entry.IsUnpaired()) continue;
    ++all[KindOf(entry.ColourPreference)];
    const auto place = std::find(received.begin(), received.end(), entry.PlayerNumber);
    if (place == received.end() || place >= firstFloatable) ++floatable[KindOf(entry.ColourPreference)];
  }
  // What the next bracket holds besides its own players, when it is a
  // bracket of the chain read; the full mode asks it nothing by wishes.
  WishCounts nextReceived{};
  const size_t nextPosition = static_cast<size_t>(next->Number - 1);
  const bool askNext = mode != SearchMode::Full && ReceivedWishes(*next, nextReceived);
  const int32_t budget = BudgetOf(mode, f);
  const int32_t level = tuning_.LevelFor(kept);

  int32_t looked = 0;
  const bool tooMany = ForEachFloaterWishes(floatable, k, [&](const WishCounts& out) {
    if (++looked > kMostFloaterSets) return true;
    WishCounts keptWishes{};
    for (size_t w = 0; w < kWishKinds; ++w) keptWishes[w] = all[w] - out[w];
    if (kept % 2 != 0 || !HardWishesFit(keptWishes, kept, level)) return false;
    if (askNext) {
      WishCounts received = nextReceived;
      for (size_t w = 0; w < kWishKinds; ++w) received[w] += out[w];
      if (BudgetNeeded(nextPosition, received) > budget) return false;
    }
    result.fitting_.push_back(out);
    return false;
  });
  result.active_ = !tooMany;
  if (tooMany) result.fitting_.clear();
  return result;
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
    WishCounts counts{};
    for (int32_t wish : wishes) ++counts[KindOf(wish)];
    pairs = HardWishesFit(counts, n, tuning_.LevelFor(n));
  }
  // The matching costs the square of the players; large rests are left to the search.
  if (pairs && n <= kMostMergedPlayers) {
    const bool coloursMatter = tourney_.SubRounds <= 1;
    const int32_t level = tuning_.LevelFor(n);
    std::vector<BlossomMatching::Edge> edges;
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = i + 1; j < n; ++j) {
        if (meetings_.HaveMet(numbers[i], numbers[j])) continue;
        if (coloursMatter && !ColourRules::ColoursFit(wishes[i], wishes[j], level)) continue;
        edges.push_back({i, j, 0});
      }
    }
    pairs = BlossomMatching::MaximumCardinality(n, edges) == n / 2;
  }
  if (memo_.MakeRoom(mergedAnswersBytes_, key.size() * sizeof(int32_t))) mergedAnswers_.clear();
  mergedAnswers_.emplace(std::move(key), pairs);
  return pairs;
}

}  // namespace tourney
