/*
 * Connects the running of games to the result table through two callbacks in the RunningContext.
 * One rewrites the HTML page when the standings change; the other evaluates the SPRT and
 * translates its state into the SprtReading the running side understands.
 */
#include "app/TablesForRunning.h"

#include "running/RunningContext.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tables/SprtStatus.h"
#include "tourney/Tourney.h"

using namespace settings;
using namespace tourney;
using namespace running;
using namespace tables;

namespace app {

namespace {

SprtReading::Verdict VerdictOf(Sprt::Decision decision) {
  switch (decision) {
    case Sprt::Decision::AcceptH1:
      return SprtReading::Verdict::AcceptH1;
    case Sprt::Decision::AcceptH0:
      return SprtReading::Verdict::AcceptH0;
    // Any decision other than the two acceptances lets the match go on.
    default:
      return SprtReading::Verdict::Continue;
  }
}

SprtReading ReadingOf(const SprtState& state) {
  SprtReading reading;
  reading.active = state.active;
  reading.line = SprtStatus::Line(state);
  reading.verdict = VerdictOf(state.decision);
  reading.llr = state.llr;
  reading.lower = state.lower;
  reading.upper = state.upper;
  reading.games = state.games;
  return reading;
}

}  // namespace

void ConnectTablesToRunning(RunningContext& context, ResultTable& table) {
  // Replaces an earlier handler instead of chaining it. The table is held by reference and must
  // outlive the context's use of the hook.
  context.standingsChanged = [&table](Tourney&) { table.WriteHtml(); };
  const Settings& settings = context.settings;
  context.readSprt = [&settings](const Tourney& tourney) {
    // Held through the evaluation, so the settings can't change halfway through it.
    const auto lock = settings.Lock();
    return ReadingOf(SprtStatus::Evaluate(tourney, settings));
  };
}

}  // namespace app
