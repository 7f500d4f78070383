#include "running/Housekeeper.h"

#include "platform/Output.h"
#include "running/RunningContext.h"
#include "running/SwissSteps.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace tourney;

namespace running {

namespace Housekeeper {

void Housekeep(Tourney& tourney, const RunningContext& context, Files::Durability durability) {
  // A swiss tourney is saved and its round closed on the standings after
  // the last result (the Runner writes the tables at its own pace); a swiss
  // tourney is small.
  if (tourney.Type == TourneyType::SWISS) tourney.UpdateScores();
  context.output.CheckLogSize(Output::kHousekeepingSizeLimit);
  bool autoSave = false;
  {
    const auto lock = context.settings.Lock();
    autoSave = context.settings.AutoSave;
  }
  if (autoSave) tourney.AutoSave(durability);
  SwissSteps::CloseFinishedRound(tourney, context.output, context.settings);
}

}  // namespace Housekeeper

}  // namespace running
