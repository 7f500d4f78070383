/*
 * Takes a swiss round from the checks before pairing to its games on the tourney's list. PairRound
 * refreshes the scores, refuses while earlier rounds are open, then gives the round to the
 * matching or to the bracket layouts. A layout goes through TryLayout, which makes the brackets,
 * pairs them and commits only on success; when the automatic layouts are used up, the matching is
 * asked instead. SwissRoundEnd closes a finished round, moves CurrentRound on and may start the
 * next pairing. The tourney and its pairer hold the state these steps share, so their order
 * matters.
 */
#include "tourney/SwissRound.h"

#include "platform/Output.h"
#include "script/Events.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/SwissMatching.h"
#include "tourney/SwissPairer.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <climits>

using namespace platform;
using namespace text;
using namespace script;

namespace tourney {

namespace {

const char* const kCannotCreate = "Can't create brackets. Maybe there are still games to be played?\n";

}  // namespace

// The pairer may be null here, so PairRound and PairBracketNumber test it before they or their
// helpers use it.
SwissRound::SwissRound(Tourney& tourney, Output& output, const SwissOptions& options)
    : tourney_(tourney), pairer_(tourney.Pairer()), out_(output), options_(options) {}

SwissRound::SwissRound(Tourney& tourney, SwissPairer& pairer, Output& output, const SwissOptions& options)
    : tourney_(tourney), pairer_(&pairer), out_(output), options_(options) {}

bool SwissRound::EarlierRoundsFinished() const {
  for (const auto& game : tourney_.Games) {
    if (game->Round >= tourney_.CurrentRound) continue;
    // A game counts as finished only when it is READY and its result is known; either one alone
    // still blocks the pairing.
    if (game->Status != GameStatus::READY || game->Result == GameResult::UNKNOWN) return false;
  }
  return true;
}

// One bracket layout: created tells whether the brackets could be made at all.
bool SwissRound::TryLayout(int32_t size, BracketChain::Layout layout, int32_t strong, int32_t weak, bool& created) {
  SwissPairer& pairer = *pairer_;
  // Callers read created to tell two failures apart: without brackets they stop, while brackets
  // that did not pair let them go on to another layout.
  created = pairer.CreateBrackets(size, layout);
  if (!created) {
    out_.Print("%s", kCannotCreate);
    return false;
  }
  if (!pairer.Pair(strong, weak)) return false;
  pairer.Commit();
  return true;
}

bool SwissRound::PairAutomatically(int32_t strong, int32_t weak) {
  bool created = false;
  // The pairer counts timeouts since it was made, so only the difference from this value tells
  // whether this run met one.
  const int32_t timeoutsBefore = pairer_->TimeoutCount();
  // In round 3 the windows are 0, 2 and 4, each tried down and then up. The bound is computed in
  // 64 bits so that doubling the round cannot overflow.
  for (int32_t s = 0; s < 2 * int64_t{tourney_.CurrentRound}; s += 2) {
    if (TryLayout(s, BracketChain::Layout::Down, strong, weak, created)) return true;
    if (!created) return false;
    out_.Print(" DOWN(%d)", s);
    if (TryLayout(s, BracketChain::Layout::Up, strong, weak, created)) return true;
    if (!created) return false;
    out_.Print(" UP(%d)", s);
  }
  if (TryLayout(0, BracketChain::Layout::OneBracket, strong, weak, created)) return true;
  PairWhatTheBracketsCannot(pairer_->TimeoutCount() != timeoutsBefore);
  return true;
}

// Every layout failed. The search either ran out of time or proved that the
// bracket rules (floats, merging, colour levels) leave no pairing; neither
// means that no pairing exists, so the round goes to the matching, which
// finds one whenever there is one without repeated games.
void SwissRound::PairWhatTheBracketsCannot(bool timedOut) {
  const int32_t round = tourney_.CurrentRound;
  SwissMatching matching(tourney_, out_);
  // Asked first, because the messages below blame the time limit or the bracket rules, which would
  // mislead if no pairing without a repeat existed.
  if (!matching.AnyPairing()) {
    out_.Print("\nRound %d can't be paired without a repeated game; pair it by hand.\n", round);
    return;
  }
  if (timedOut)
    out_.Print("\nThe brackets search of round %d ran out of time (SwissPairTimeout %d s).\n", round,
               pairer_->Timer().Limit);
  else
    out_.Print(
        "\nThe score brackets' float and colour rules allow no pairing of round %d; more "
        "time would not change that.\n",
        round);
  // The reason has been printed by now, so with bracketsonly the operator still learns why the
  // round stays unpaired.
  if (!FallsBackToMatching()) {
    out_.Print("Set SwissSystem brackets or matching to pair it by matching, or pair it by hand.\n");
    return;
  }
  out_.Print("Pairing round %d with SwissSystem matching instead.\n", round);
  matching.PairRound();
}

bool SwissRound::PairByWindows(bool down, bool up, int32_t size, int32_t strong, int32_t weak) {
  bool created = false;
  const int64_t doubled = 2 * int64_t{size};
  // Size 3 gives window 6. Size 2000000000 doubles to 4000000000, which is printed as it is but
  // clamped to 2147483647 for the brackets.
  const auto window = static_cast<int32_t>(std::clamp<int64_t>(doubled, INT32_MIN, INT32_MAX));
  if (down) {
    out_.Print("Pairing Down, Bracket size %lld...\n", static_cast<long long>(doubled));
    if (TryLayout(window, BracketChain::Layout::Down, strong, weak, created)) return true;
    if (!created) return false;
    out_.Print("failed.\n");
  }
  if (!up) return false;
  out_.Print("Pairing Up, Bracket size %lld...\n", static_cast<long long>(doubled));
  if (TryLayout(window, BracketChain::Layout::Up, strong, weak, created)) return true;
  // Without brackets TryLayout has already printed its own message, so "failed." is left out.
  if (created) out_.Print("failed.\n");
  return false;
}

bool SwissRound::PairRound(int32_t time, bool automatic, bool down, bool up, int32_t size, int32_t strong,
                           int32_t weak) {
  if (tourney_.Type != TourneyType::SWISS) {
    out_.Print("This is not a swiss tourney, so no swiss round can be paired!\n");
    out_.Print("Try CreateRRGames or CreateGauntletGames instead.\n");
    return false;
  }
  // Paired on the standings after the last result, whenever the tables
  // were last written.
  tourney_.UpdateScores();
  out_.Print("Pairing swiss round %d... ", tourney_.CurrentRound);
  // The weak size may not exceed the strong one: strong 8 with weak 10 becomes 8 and 8, while the
  // defaults 16 and 10 stay.
  if (weak > strong) weak = strong;
  SwissPairer* pairer = pairer_;
  if (!pairer) return false;
  // A time of zero or less means the configured timeout; SwissRoundEnd relies on this when it
  // passes 0.
  pairer->Timer().Limit = time > 0 ? time : options_.pairTimeout;
  if (!EarlierRoundsFinished()) {
    out_.Print("There are games that are either not played or whose result is unknown on former rounds.\n");
    out_.Print("Therefore pairing for round %d can't be done.\n", tourney_.CurrentRound);
    return false;
  }
  if (UsesMatching()) return SwissMatching(tourney_, out_).PairRound();
  if (automatic) return PairAutomatically(strong, weak);
  return PairByWindows(down, up, size, strong, weak);
}

bool SwissRound::UsesMatching() const { return EqualNoCase(options_.system, "matching"); }

// Any other setting, even an unknown word, falls back to the matching.
bool SwissRound::FallsBackToMatching() const { return !EqualNoCase(options_.system, "bracketsonly"); }

// Brackets live from one CreateBrackets to the next; refuse a bracket whose
// players have been paired or removed since, so nobody gets two games.
bool SwissRound::BracketStillFree(int32_t number) const {
  // The number must belong to a bracket of the chain, as the result of Find is used without a
  // test; PairBracketNumber looks it up beforehand.
  const Bracket* bracket = pairer_->Chain().Find(number);
  for (const BracketEntry& entry : bracket->Entries) {
    if (!entry.IsPresent()) continue;
    const Player* player = tourney_.FindByNumber(entry.PlayerNumber);
    if (!player || player->HasGameInRound(tourney_.CurrentRound, false)) return false;
  }
  return true;
}

bool SwissRound::PairBracketNumber(int32_t number) {
  SwissPairer* pairer = pairer_;
  Bracket* bracket = pairer ? pairer->Chain().Find(number) : nullptr;
  if (!bracket) {
    out_.Print("No bracket number %d found!\n", number);
    return false;
  }
  if (!BracketStillFree(number)) {
    out_.Print(
        "Bracket %d is out of date: some of its players are paired already. "
        "Create the brackets again.\n",
        number);
    return false;
  }
  // The searcher is called directly here, not through Pair, so the limit is set and the attempt
  // started by hand. ResetTime also renews the index of who has met whom.
  pairer->Timer().Limit = options_.pairTimeout;
  pairer->ResetTime();
  if (!pairer->Searcher().PairBracket(*bracket)) {
    out_.Print("Pairing failed!\n");
    return false;
  }
  pairer->Chain().Display(*bracket);
  pairer->CommitBracket(*bracket);
  return true;
}

// Looks through rounds, then subrounds, then players, and stops at the first gap. Only the
// existence of a game counts, not its result. When nothing is missing, CurrentRound keeps its
// value.
int32_t SwissRound::UpdateCurrentRound() {
  if (tourney_.Type != TourneyType::SWISS || tourney_.Rounds == 0) return 0;
  for (int32_t r = 1; r <= tourney_.Rounds; ++r) {
    for (int32_t s = 1; s <= tourney_.SubRounds; ++s) {
      for (const auto& player : tourney_.Players) {
        bool found = false;
        for (int32_t index : player->GameIndices) {
          const Game* game = tourney_.GameAt(index);
          if (game && game->Round == r && game->SubRound == s) {
            found = true;
            break;
          }
        }
        if (!found) {
          tourney_.CurrentRound = r;
          return r;
        }
      }
    }
  }
  return 0;
}

// An odd field plays with a bye each round, so it may play as many rounds as
// the even field one larger.
int32_t SwissRound::MostRounds(size_t players) { return static_cast<int32_t>((players + 1) / 2); }

SwissRound::RoundEnd SwissRound::SwissRoundEnd() {
  if (tourney_.Type != TourneyType::SWISS) return RoundEnd::RoundOpen;
  for (const auto& player : tourney_.Players)
    if (!player->HasFinishedRound(tourney_.CurrentRound, true)) return RoundEnd::RoundOpen;

  // Kept aside because UpdateCurrentRound may change CurrentRound, and the test for the last round
  // needs the one that ended.
  const int32_t ended = tourney_.CurrentRound;
  RaiseRoundEndEvent(ended);
  // Five players and six players both give 3 rounds.
  const int32_t most = MostRounds(tourney_.Players.size());
  if (tourney_.Rounds > most) {
    out_.Print("Amount of rounds can't be more than half of players in the tourney.\n");
    out_.Print("Setting Rounds to %d.\n", most);
    tourney_.Rounds = most;
  }
  // Has to run before the begin event, which reports the new CurrentRound.
  const bool roundLeftToPair = UpdateCurrentRound() != 0;
  RaiseRoundBeginEvent(tourney_.CurrentRound);

  // The tourney is over when its last round has ended, not when the round
  // before it has.
  if (ended >= tourney_.Rounds) {
    out_.Print("Tourney finished.\n");
    return RoundEnd::TourneyFinished;
  }
  if (options_.autoRun && roundLeftToPair) PairRound(0, true, false, false, 0, kDefaultStrong, kDefaultWeak);
  return RoundEnd::NextRound;
}

bool SwissRound::PairPlayers(const std::string& firstWord, const std::string& secondWord) {
  const int32_t first = tourney_.FindTourneyPlayer(firstWord);
  if (first == 0) return false;
  const int32_t second = tourney_.FindTourneyPlayer(secondWord);
  if (second == 0) return false;
  const Player* a = tourney_.FindByNumber(first);
  const Player* b = tourney_.FindByNumber(second);
  // FindTourneyPlayer returns a typed number unchecked, so it may belong to nobody. The message
  // names the second number if the first was found, otherwise the first.
  if (!a || !b) {
    out_.Print("Can't find player number %d.\n", a ? second : first);
    return false;
  }
  const int32_t round = tourney_.CurrentRound;
  const bool firstPaired = a->HasGameInRound(round, false);
  const bool secondPaired = b->HasGameInRound(round, false);
  if (firstPaired && secondPaired) {
    out_.Print("Both players already have pairs for round %d!\n", round);
    return false;
  }
  if (firstPaired || secondPaired) {
    out_.Print("Player %s already has a pair for round %d!\n", ShowControls((firstPaired ? a : b)->Name).c_str(),
               round);
    return false;
  }
  if (a->HasMet(second)) {
    out_.Print("Players %s and %s have already met each other in this tourney!\n", ShowControls(a->Name).c_str(),
               ShowControls(b->Name).c_str());
    return false;
  }
  tourney_.AddPairGames(first, second, round);
  return true;
}

}  // namespace tourney
