#pragma once

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

class Runner;
struct RunningContext;

// Connects a tourney to the game running: its spooling calls and, with a
// Runner, the run state kept in the tourney file (the Schedule's times and
// the Runner's switch). The context outlives the connections.
void WireGameRunning(tourney::Tourney& tourney, Runner* runner, const RunningContext& context);
// Takes the connections away again (before the Runner goes).
void UnwireGameRunning(tourney::Tourney& tourney);

}  // namespace running
