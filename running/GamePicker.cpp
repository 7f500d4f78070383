#include "running/GamePicker.h"

#include "running/RunningContext.h"
#include "running/SpoolMaintenance.h"
#include "running/Spooler.h"
#include "running/SwissSteps.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace settings;
using namespace tourney;

namespace running {

namespace GamePicker {

namespace {

// Spools something new for AutoRun; false when nothing could be spooled.
bool SpoolMore(Tourney& tourney, const RunningContext& context) {
  if (Spooler::SpoolGame(tourney, 0, context)) return true;
  if (tourney.Type == TourneyType::KNOCKOUT)
    return SwissSteps::PairCurrentRound(tourney, context.output, context.settings) &&
           Spooler::SpoolGame(tourney, 0, context);
  if (tourney.Type != TourneyType::SWISS) return false;
  // A swiss round is paired (or replayed) only once no game is being played:
  // the games in play may still close the current round.
  if (tourney.InPlayCount() > 0) return false;
  if (SwissSteps::PairCurrentRound(tourney, context.output, context.settings))
    return Spooler::SpoolGame(tourney, 0, context);
  return SpoolMaintenance::Replay(tourney, context);
}

bool AutoRunIsOn(const Settings& settings) {
  const auto lock = settings.Lock();
  return settings.AutoRun;
}

}  // namespace

Game* PickNextGame(Tourney& tourney, const RunningContext& context) {
  while (true) {
    if (Game* game = tourney.FirstSpooledGame()) {
      tourney.CurrentGame = game;
      return game;
    }
    tourney.CurrentGame = nullptr;
    if (!AutoRunIsOn(context.settings)) return nullptr;
    if (!SpoolMore(tourney, context)) {
      // The round is not over yet; AutoRun goes on with the next round.
      const bool roundByRound = tourney.Type == TourneyType::SWISS || tourney.Type == TourneyType::KNOCKOUT;
      if (roundByRound && tourney.InPlayCount() > 0) return nullptr;
      const auto lock = context.settings.Lock();
      context.settings.AutoRun = false;
      return nullptr;
    }
  }
}

}  // namespace GamePicker

}  // namespace running
