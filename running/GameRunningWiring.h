#pragma once

class Runner;
class Tourney;

// Connects a tourney to the game running: its spooling calls and, with a
// Runner, the run state kept in the tourney file (the Schedule's times and
// the Runner's switch).
void WireGameRunning(Tourney& tourney, Runner* runner);
// Takes the connections away again (before the Runner goes).
void UnwireGameRunning(Tourney& tourney);
