#include "running/SwissSteps.h"

#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Knockout.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;

namespace running {

namespace SwissSteps {

bool PairCurrentRound(Tourney& tourney, Output& output, Settings& settings) {
  if (tourney.Type == TourneyType::KNOCKOUT) return Knockout::Advance(tourney, output) == Knockout::Step::Created;
  return SwissRound(tourney, output, SwissOptions::From(settings))
      .PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong, SwissRound::kDefaultWeak);
}

void CloseFinishedRound(Tourney& tourney, Output& output, Settings& settings) {
  if (tourney.Type == TourneyType::KNOCKOUT) {
    // A knockout's next games follow from the results alone: they are
    // created whether AutoRun is on or not.
    if (tourney.Games.empty() || Knockout::Advance(tourney, output) != Knockout::Step::Finished) return;
    output.Print("Tourney finished.\n");
    const auto lock = settings.Lock();
    settings.AutoRun = false;
    return;
  }
  // The round end itself looks at the tourney type.
  const SwissRound::RoundEnd end = SwissRound(tourney, output, SwissOptions::From(settings)).SwissRoundEnd();
  if (end != SwissRound::RoundEnd::TourneyFinished) return;
  const auto lock = settings.Lock();
  settings.AutoRun = false;
}

}  // namespace SwissSteps

}  // namespace running
