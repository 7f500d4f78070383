/*
 * Pairs a round by a backtracking walk down the chain of brackets. CreateBrackets lays out the
 * chain, Pair searches it for one attempt and leaves the result as partner links in the entries,
 * and Commit turns those links into games. The step methods call each other from bracket to
 * bracket, and each undoes its own pairing when the rest of the chain fails. The helpers hold
 * references to the same meetings, clock, cuts and tuning, so these are reset here once per
 * attempt.
 */
#include "tourney/SwissPairer.h"

#include "platform/Output.h"
#include "tourney/ColourRules.h"
#include "tourney/Tourney.h"

using namespace platform;

namespace tourney {

SwissPairer::SwissPairer(Tourney& tourney, Output& output)
    : tourney_(tourney),
      out_(output),
      cuts_(tourney, meetings_, Tuning, memo_),
      chain_(tourney, meetings_, output),
      floaters_(tourney, meetings_, clock_, cuts_),
      search_(tourney, meetings_, clock_, cuts_, Tuning, memo_) {}

SwissPairer::~SwissPairer() = default;

bool SwissPairer::CreateBrackets(int32_t size, BracketChain::Layout layout) {
  meetings_.Build(tourney_);
  return chain_.Create(size, layout);
}

void SwissPairer::ResetTime() {
  meetings_.Build(tourney_);
  clock_.Start();
  // Each attempt starts the alternation afresh, so a round's colours follow
  // from the tourney alone, not from what was paired before in the program.
  colourAlternation_ = false;
}

// ------------------------------------------------------------ the chain --

SwissPairer::StepOutcome SwissPairer::PairHere(Bracket& bracket, SearchMode mode, int32_t f) {
  // Tries a single pairing of this bracket: what follows below depends on who floats down, not on
  // who meets whom here, so another pairing would meet the same failure.
  if (bracket.Unpaired % 2 != 0) return StepOutcome::OddCount;
  if (!search_.PairBracket(bracket)) return clock_.TimedOut() ? StepOutcome::Timeout : StepOutcome::BracketUnpaired;
  if (!bracket.Next) return StepOutcome::Paired;
  const StepOutcome r = PairFrom(*bracket.Next, mode, f);
  if (r == StepOutcome::Paired) return StepOutcome::Paired;
  search_.Unpair(bracket);
  return r == StepOutcome::Timeout ? StepOutcome::Timeout : StepOutcome::BelowUnpaired;
}

SwissPairer::StepOutcome SwissPairer::FloatAndPair(Bracket& bracket, SearchMode mode, int32_t f) {
  if (!bracket.Next) return StepOutcome::NoFloaters;
  const int32_t odd = bracket.Unpaired % 2 != 0 ? 1 : 0;
  // Stepping by two keeps the number left behind even: with 7 entries, all unpaired, and f = 5, k
  // is 1, then 3, and 5 stops the loop as more than half of the entries.
  for (int32_t k = odd; odd <= f && k <= f; k += 2) {
    const int32_t entries = static_cast<int32_t>(bracket.Entries.size());
    if (k >= entries || k > entries / 2) break;
    // Only floater sets whose wishes can pass the cuts are made at all.
    const FloaterSelection::Filter filter = FilterFor(bracket, k, mode, f);
    if (filter.wishes.NoneFits()) {
      ++cutCount_;
      continue;
    }
    while (floaters_.Select(bracket, k, &filter)) {
      StepOutcome r = StepOutcome::NoFloaters;
      // The brackets below are checked with these floaters first: when they
      // cannot pair, pairing this bracket again cannot help.
      if (MayPairBelow(bracket, mode, f) && search_.PairBracket(bracket)) {
        r = PairFrom(*bracket.Next, mode, f);
        if (r == StepOutcome::Paired) return StepOutcome::Paired;
      }
      search_.Unpair(bracket);
      // A time-out inside the cuts or the bracket search leaves r at NoFloaters, so the clock's
      // flag is asked as well.
      if (r == StepOutcome::Timeout || clock_.TimedOut()) return StepOutcome::Timeout;
    }
    if (clock_.TimedOut()) return StepOutcome::Timeout;
  }
  floaters_.Select(bracket, 0);
  return StepOutcome::NoFloaters;
}

// The filter carries how many players stay (7 unpaired with k = 1 keeps 6) and, once the chain
// cuts have started, which wishes the floaters may have. Without cuts it stays at its defaults.
FloaterSelection::Filter SwissPairer::FilterFor(const Bracket& bracket, int32_t k, SearchMode mode, int32_t f) {
  FloaterSelection::Filter filter;
  if (!Tuning.useCuts) return filter;
  filter.kept = bracket.Unpaired - k;
  if (ChainCutsApply()) filter.wishes = cuts_.FloaterWishesFor(bracket, k, mode, f);
  return filter;
}

// The chain tests cost more than most searches take to succeed, so they start
// only once an attempt has run for a while (the pairing is the same either way).
bool SwissPairer::ChainCutsApply() {
  if (!Tuning.useCuts || clock_.Steps() < Tuning.StepsBeforeChainCuts) return false;
  // Prepared at most once per attempt, on first need; Pair clears the flag because the chain may
  // differ by then.
  if (!cutsPrepared_) {
    cuts_.Prepare(chain_.First());
    cutsPrepared_ = true;
  }
  return true;
}

bool SwissPairer::MayPairBelow(Bracket& bracket, SearchMode mode, int32_t f) {
  if (!ChainCutsApply() || cuts_.MayPairFrom(*bracket.Next, mode, f)) return true;
  ++cutCount_;
  return false;
}

// The rest of the chain joins this bracket; undone when that fails too.
SwissPairer::StepOutcome SwissPairer::MergeAndPair(Bracket& bracket) {
  // The copy must be taken before the entries grow. Clearing Next after the loop makes PairHere
  // end with this bracket; on success the merge stays, so Commit walks the shortened chain.
  bracket.SaveCopy();
  for (Bracket* b = bracket.Next; b; b = b->Next)
    bracket.Entries.insert(bracket.Entries.end(), b->Entries.begin(), b->Entries.end());
  bracket.RecountUnpaired();
  bracket.Next = nullptr;
  const StepOutcome r = PairHere(bracket, SearchMode::Plain, 0);
  if (r == StepOutcome::Paired) return StepOutcome::Paired;
  bracket.RestoreCopy();
  return r == StepOutcome::Timeout ? StepOutcome::Timeout : StepOutcome::MergeFailed;
}

// Mixes the values in order; the arithmetic is unsigned, so overflow simply wraps.
size_t SwissPairer::KeyHash::operator()(const std::vector<int32_t>& key) const {
  uint64_t hash = 1469598103934665603ull;
  for (int32_t value : key) hash = (hash ^ static_cast<uint32_t>(value)) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

// Counts a time step, then answers from the remembered failures if it can. The key holds what the
// outcome hangs on: bracket 3 in Full mode with f = 0 that received 12 and 7 gives 3, 5, 0, 12, 7.
SwissPairer::StepOutcome SwissPairer::PairFrom(Bracket& bracket, SearchMode mode, int32_t f) {
  if (clock_.Step()) return StepOutcome::Timeout;
  std::vector<int32_t> key{bracket.Number, static_cast<int32_t>(mode), f};
  key.insert(key.end(), bracket.Received.begin(), bracket.Received.end());
  if (!Tuning.rememberFailures) return PairFromHere(bracket, mode, f);
  if (auto known = failedPairFrom_.find(key); known != failedPairFrom_.end()) return known->second;
  const StepOutcome r = PairFromHere(bracket, mode, f);
  // A failure met after the time ran out proves nothing about the bracket, so it is not
  // remembered.
  if (Ends(r) || clock_.TimedOut()) return r;
  if (Tuning.useCuts && bracket.Received.empty()) cuts_.LearnFailure(bracket.Number, mode, f);
  // The key's size has to be read here, before the key is moved into the table.
  if (memo_.MakeRoom(failedPairFromBytes_, key.size() * sizeof(int32_t))) failedPairFrom_.clear();
  failedPairFrom_.emplace(std::move(key), r);
  return r;
}

// Widens the search in stages: Plain first, then floater budgets growing by two up to f, then
// Full, and last the merge. Cheaper stages come first, so a bracket floats more players only when
// fewer did not work.
SwissPairer::StepOutcome SwissPairer::PairFromHere(Bracket& bracket, SearchMode mode, int32_t f) {
  if (ChainCutsApply() && !cuts_.MayPairFrom(bracket, mode, f)) {
    ++cutCount_;
    // A cut reports the same outcome that a failed search in this mode ends with when a bracket
    // follows.
    if (mode == SearchMode::Plain) return StepOutcome::BracketUnpaired;
    return mode == SearchMode::WithExtraFloats ? StepOutcome::NoFloaters : StepOutcome::MergeFailed;
  }
  // Nobody can float out of the last bracket, so pairing it whole is the one choice.
  if (!bracket.Next) return PairHere(bracket, mode, f);

  const bool odd = bracket.Unpaired % 2 != 0;
  StepOutcome r = odd ? FloatAndPair(bracket, SearchMode::Plain, 1) : PairHere(bracket, SearchMode::Plain, 0);
  if (Ends(r)) return r;
  if (mode == SearchMode::Plain) return StepOutcome::BracketUnpaired;

  if (odd) {
    for (int32_t g = 1; g <= f; g += 2) {
      r = FloatAndPair(bracket, SearchMode::WithExtraFloats, g);
      if (Ends(r)) return r;
    }
  } else {
    // With f = 4 the budgets are 2, then 4; each is first passed down with this bracket paired
    // whole, then spent here.
    for (int32_t g = 2; g <= f; g += 2) {
      const StepOutcome here = PairHere(bracket, SearchMode::WithExtraFloats, g);
      if (Ends(here)) return here;
      r = FloatAndPair(bracket, SearchMode::WithExtraFloats, g);
      if (Ends(r)) return r;
    }
  }
  if (mode == SearchMode::WithExtraFloats) return StepOutcome::NoFloaters;

  const int32_t entries = static_cast<int32_t>(bracket.Entries.size());
  r = PairHere(bracket, SearchMode::Full, entries);
  if (Ends(r)) return r;
  r = FloatAndPair(bracket, SearchMode::Full, entries);
  if (Ends(r)) return r;
  return MergeAndPair(bracket);
}

bool SwissPairer::Pair(int32_t strong, int32_t weak) {
  Tuning.StrongSize = strong;
  Tuning.WeakSize = weak;
  ResetTime();
  // Failures hold for one attempt, since the colour sizes set above change which pairings are
  // allowed.
  failedPairFrom_.clear();
  failedPairFromBytes_ = 0;
  if (!chain_.First()) return false;
  cutsPrepared_ = false;
  cuts_.StartAttempt();
  // With f = 0 the first bracket has no budget stages: it goes from Plain straight to Full, which
  // passes its entry count down as the new f.
  const StepOutcome r = PairFrom(*chain_.First(), SearchMode::Full, 0);
  // A pairing that was found counts even if the time ran out meanwhile; any other outcome is then
  // reported as a time-out.
  if (r == StepOutcome::Timeout || (r != StepOutcome::Paired && clock_.TimedOut())) {
    ++timeoutCount_;
    out_.Print("\n*********************\nTimeout!!!\n*********************\n\n");
    return false;
  }
  return r == StepOutcome::Paired;
}

// ------------------------------------------------------------------- games --

void SwissPairer::CommitBracket(Bracket& bracket) {
  if (bracket.HasUnpairedEntry()) chain_.Display(bracket);
  std::vector<BracketEntry>& entries = bracket.Entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    BracketEntry& e = entries[i];
    if (e.Partner < 1) continue;
    const int32_t p = bracket.FindPresentEntry(e.Partner);
    if (p < 0) continue;
    BracketEntry& partner = entries[p];
    // Both links are cleared so that the pair is not made a second time when the loop reaches the
    // partner.
    e.Partner = BracketEntry::kNoPartner;
    partner.Partner = BracketEntry::kNoPartner;

    const int32_t ew = e.ColourPreference;
    const int32_t qw = partner.ColourPreference;
    bool entryWhite;
    // The larger preference value decides: with 2 against 5 the partner's wish is followed and
    // this entry gets the other colour. Equal values alternate across the brackets, starting with
    // black for the entry found first.
    if (qw < ew) {
      entryWhite = ColourRules::WishesWhite(ew);
    } else if (qw > ew) {
      entryWhite = !ColourRules::WishesWhite(qw);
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
  for (Bracket* b = chain_.First(); b; b = b->Next) CommitBracket(*b);
}

}  // namespace tourney
