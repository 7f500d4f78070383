#include "running/Housekeeper.h"

#include "platform/Output.h"
#include "settings/Settings.h"
#include "running/SwissSteps.h"
#include "tourney/Tourney.h"

namespace Housekeeper {

void Housekeep(Tourney& tourney) {
  Output::Instance().CheckLogSize(Output::kHousekeepingSizeLimit);
  if (Settings::Instance().AutoSave) tourney.Save();
  SwissSteps::CloseFinishedRound(tourney, Output::Instance(), Settings::Instance());
}

}  // namespace Housekeeper
