#include "running/SprtStop.h"

#include <mutex>
#include <string>

#include "platform/Output.h"
#include "running/RunnerSwitch.h"
#include "running/RunningContext.h"
#include "script/Events.h"
#include "tourney/Tourney.h"

using namespace script;
using namespace tourney;

namespace running {

namespace SprtStop {

void AfterResult(Tourney& tourney, RunnerSwitch& runner, const RunningContext& context) {
  SprtReading state;
  {
    std::lock_guard lock(tourney.Mutex());
    state = context.ReadSprt(tourney);
  }
  if (!state.active || state.verdict == SprtReading::Verdict::Continue) return;
  // Said once: games still finishing after the stop (or after a Stop typed by
  // the operator) only add to the table.
  if (!runner.IsRunning()) return;
  const bool h1 = state.verdict == SprtReading::Verdict::AcceptH1;
  const std::string stars(70, '*');
  context.output.Print(
      "\n%s\n%s\nSPRT: %s accepted, the LLR %.2f reached the %s bound %.2f. No new game is "
      "started.\n%s\n> ",
      stars.c_str(), state.line.c_str(), h1 ? "H1" : "H0", state.llr, h1 ? "upper" : "lower",
      h1 ? state.upper : state.lower, stars.c_str());
  runner.SwitchOff();
  RaiseSprtEndEvent(h1 ? "H1" : "H0", state.llr, state.games);
}

}  // namespace SprtStop

}  // namespace running
