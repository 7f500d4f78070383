#pragma once

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;
class RunnerSwitch;

// The end of a two-player match by its SPRT.
namespace SprtStop {

// Called by the Runner after a game's result was collected: when the SPRT
// has crossed a bound, says which hypothesis was accepted, switches the
// Runner off (no new game starts; spooled games stay spooled) and raises
// EventSprtEnd. Does nothing while no SPRT runs or none has crossed a bound,
// and nothing once the Runner is switched off. Run again plays on: the next
// result stops it again while the ratio stays beyond its bound.
void AfterResult(tourney::Tourney& tourney, RunnerSwitch& runner, const RunningContext& context);

}  // namespace SprtStop

}  // namespace running
