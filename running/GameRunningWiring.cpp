/*
 * Fills the tourney's hook table with lambdas, so that the tourney can spool games, drop collected
 * files after a save, and read or restore the run state. The lambdas hold references and a raw
 * Runner pointer and own nothing, so UnwireGameRunning must run before either goes.
 */
#include "running/GameRunningWiring.h"

#include "running/ResultCollector.h"
#include "running/Runner.h"
#include "running/RunningContext.h"
#include "running/SpoolMaintenance.h"
#include "running/Spooler.h"
#include "tourney/Tourney.h"

using namespace tourney;

namespace running {

void WireGameRunning(Tourney& tourney, Runner* runner, const RunningContext& context) {
  GameRunningHooks& hooks = tourney.Running();
  hooks.spoolGame = [&context](Tourney& t, int32_t number) { return Spooler::SpoolGame(t, number, context); };
  hooks.reSpool = [&context](Tourney& t) { SpoolMaintenance::ReSpool(t, context); };
  hooks.afterSave = [&tourney, &context] { ResultCollector::DropCollectedFiles(tourney, context); };
  // Without a Runner the first three hooks are set and the run state ones stay as they were.
  if (runner == nullptr) return;
  hooks.readRunState = [runner] {
    return RunState{static_cast<long long>(runner->GetSchedule().StartTime()),
                    static_cast<long long>(runner->GetSchedule().StopTime()), runner->IsRunning()};
  };
  hooks.restoreRunState = [runner](const RunState& state) {
    runner->GetSchedule().RestoreTimes(static_cast<std::time_t>(state.startTime),
                                       static_cast<std::time_t>(state.stopTime));
    runner->SetRunningFlag(state.running);
  };
}

// Assigning a fresh struct drops all hooks at once, with the pointers they captured.
void UnwireGameRunning(Tourney& tourney) { tourney.Running() = GameRunningHooks{}; }

}  // namespace running
