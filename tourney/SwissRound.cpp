#include "tourney/SwissRound.h"

#include "console/Output.h"
#include "script/Events.h"
#include "settings/Settings.h"
#include "tourney/SwissMatching.h"
#include "tourney/SwissPairer.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kCannotCreate = "Can't create brackets. Maybe there are still games to be played?\n";

}  // namespace

SwissRound::SwissRound(Tourney& tourney) : tourney_(tourney), pairer_(tourney.Pairer()) {}

SwissRound::SwissRound(Tourney& tourney, SwissPairer& pairer) : tourney_(tourney), pairer_(&pairer) {}

bool SwissRound::EarlierRoundsFinished() const {
  for (const auto& game : tourney_.Games) {
    if (game->Round >= tourney_.CurrentRound) continue;
    if (game->Status != GameStatus::READY || game->Result == GameResult::UNKNOWN) return false;
  }
  return true;
}

// One bracket layout: created tells whether the brackets could be made at all.
bool SwissRound::TryLayout(int32_t size, int32_t mode, int32_t strong, int32_t weak, bool& created) {
  SwissPairer& pairer = *pairer_;
  created = pairer.CreateBrackets(size, mode);
  if (!created) {
    Output::Instance().Print("%s", kCannotCreate);
    return false;
  }
  if (!pairer.Pair(strong, weak)) return false;
  pairer.Commit();
  return true;
}

bool SwissRound::PairAutomatically(int32_t strong, int32_t weak) {
  Output& out = Output::Instance();
  bool created = false;
  for (int32_t s = 0; s < 2 * int64_t{tourney_.CurrentRound}; s += 2) {
    if (TryLayout(s, SwissPairer::kDown, strong, weak, created)) return true;
    if (!created) return false;
    out.Print(" DOWN(%d)", s);
    if (TryLayout(s, SwissPairer::kUp, strong, weak, created)) return true;
    if (!created) return false;
    out.Print(" UP(%d)", s);
  }
  if (TryLayout(0, SwissPairer::kOneBracket, strong, weak, created)) return true;
  out.Print(
      "\nEven pairing one big bracket failed!\nIn order to continue you should either give more "
      "time or do some pairing manually.\n");
  return true;
}

bool SwissRound::PairByWindows(bool down, bool up, int32_t size, int32_t strong, int32_t weak) {
  Output& out = Output::Instance();
  bool created = false;
  const int64_t doubled = 2 * int64_t{size};
  const auto window = static_cast<int32_t>(std::clamp<int64_t>(doubled, INT32_MIN, INT32_MAX));
  if (down) {
    out.Print("Pairing Down, Bracket size %lld...\n", static_cast<long long>(doubled));
    if (TryLayout(window, SwissPairer::kDown, strong, weak, created)) return true;
    if (!created) return false;
    out.Print("failed.\n");
  }
  if (!up) return false;
  out.Print("Pairing Up, Bracket size %lld...\n", static_cast<long long>(doubled));
  if (TryLayout(window, SwissPairer::kUp, strong, weak, created)) return true;
  if (created) out.Print("failed.\n");
  return false;
}

bool SwissRound::PairRound(int32_t time, bool automatic, bool down, bool up, int32_t size,
                           int32_t strong, int32_t weak) {
  Output& out = Output::Instance();
  if (tourney_.Type != TourneyType::SWISS) {
    out.Print("This is not a swiss tourney, so no swiss round can be paired!\n");
    out.Print("Try CreateRRGames or CreateGauntletGames instead.\n");
    return false;
  }
  out.Print("Pairing swiss round %d... ", tourney_.CurrentRound);
  if (weak > strong) weak = strong;
  SwissPairer* pairer = pairer_;
  if (!pairer) return false;
  pairer->TimeLimit = time > 0 ? time : Settings::Instance().SwissPairTimeout;
  if (!EarlierRoundsFinished()) {
    out.Print("There are games that are either not played or whose result is unknown on former rounds.\n");
    out.Print("Therefore pairing for round %d can't be done.\n", tourney_.CurrentRound);
    return false;
  }
  if (UsesMatching()) return SwissMatching(tourney_).PairRound();
  if (automatic) return PairAutomatically(strong, weak);
  return PairByWindows(down, up, size, strong, weak);
}

bool SwissRound::UsesMatching() {
  return EqualNoCase(Settings::Instance().SwissSystem, "matching");
}

// Brackets live from one CreateBrackets to the next; refuse a bracket whose
// players have been paired or removed since, so nobody gets two games.
bool SwissRound::BracketStillFree(int32_t number) const {
  const Bracket* bracket = pairer_->FindBracket(number);
  for (const BracketEntry& entry : bracket->Entries) {
    if (!entry.IsPresent()) continue;
    const Player* player = tourney_.FindByNumber(entry.PlayerNumber);
    if (!player || player->HasGameInRound(tourney_.CurrentRound, false)) return false;
  }
  return true;
}

bool SwissRound::PairBracketNumber(int32_t number) {
  Output& out = Output::Instance();
  SwissPairer* pairer = pairer_;
  Bracket* bracket = pairer ? pairer->FindBracket(number) : nullptr;
  if (!bracket) {
    out.Print("No bracket number %d found!\n", number);
    return false;
  }
  if (!BracketStillFree(number)) {
    out.Print("Bracket %d is out of date: some of its players are paired already. "
              "Create the brackets again.\n", number);
    return false;
  }
  pairer->ResetTime();
  if (!pairer->PairBracket(*bracket)) {
    out.Print("Pairing failed!\n");
    return false;
  }
  pairer->Display(*bracket);
  pairer->CommitBracket(*bracket);
  return true;
}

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

void SwissRound::SwissRoundEnd() {
  if (tourney_.Type != TourneyType::SWISS) return;
  for (const auto& player : tourney_.Players)
    if (!player->HasFinishedRound(tourney_.CurrentRound, true)) return;

  Output& out = Output::Instance();
  RaiseRoundEndEvent(tourney_.CurrentRound);
  const int32_t half = static_cast<int32_t>(tourney_.Players.size() / 2);
  if (tourney_.Rounds > half) {
    out.Print("Amount of rounds can't be more than half of players in the tourney.\n");
    out.Print("Setting Rounds to %d.\n", half);
    tourney_.Rounds = half;
  }
  UpdateCurrentRound();
  RaiseRoundBeginEvent(tourney_.CurrentRound);

  Settings& settings = Settings::Instance();
  if (tourney_.CurrentRound >= tourney_.Rounds) {
    out.Print("Tourney finished.\n");
    settings.AutoRun = false;
  } else if (settings.AutoRun) {
    PairRound(0, true, false, false, 0, kDefaultStrong, kDefaultWeak);
  }
}

bool SwissRound::PairPlayers(const std::string& firstWord, const std::string& secondWord) {
  Output& out = Output::Instance();
  const int32_t first = tourney_.FindTourneyPlayer(firstWord);
  if (first == 0) return false;
  const int32_t second = tourney_.FindTourneyPlayer(secondWord);
  if (second == 0) return false;
  const Player* a = tourney_.FindByNumber(first);
  const Player* b = tourney_.FindByNumber(second);
  if (!a || !b) {
    out.Print("Can't find player number %d.\n", a ? second : first);
    return false;
  }
  const int32_t round = tourney_.CurrentRound;
  const bool firstPaired = a->HasGameInRound(round, false);
  const bool secondPaired = b->HasGameInRound(round, false);
  if (firstPaired && secondPaired) {
    out.Print("Both players already have pairs for round %d!\n", round);
    return false;
  }
  if (firstPaired || secondPaired) {
    out.Print("Player %s already has a pair for round %d!\n", (firstPaired ? a : b)->Name.c_str(), round);
    return false;
  }
  if (a->HasMet(second)) {
    out.Print("Players %s and %s have already met each other in this tourney!\n", a->Name.c_str(),
              b->Name.c_str());
    return false;
  }
  tourney_.AddPairGames(first, second, round);
  return true;
}
