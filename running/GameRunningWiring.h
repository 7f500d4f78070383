#pragma once

class Runner;
struct RunningContext;
class Tourney;

// Connects a tourney to the game running: its spooling calls and, with a
// Runner, the run state kept in the tourney file (the Schedule's times and
// the Runner's switch). The context outlives the connections.
void WireGameRunning(Tourney& tourney, Runner* runner, const RunningContext& context);
// Takes the connections away again (before the Runner goes).
void UnwireGameRunning(Tourney& tourney);
