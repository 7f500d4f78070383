#pragma once

class Output;
class Settings;
class Tourney;

// The two swiss steps the game running needs from pairing.
namespace SwissSteps {

// Pairs the current round the way the Pair command does without arguments;
// true when the round was paired.
bool PairCurrentRound(Tourney& tourney, Output& output, Settings& settings);
// Closes a finished swiss round (round events, next round); nothing for other
// tourney types. The end of the last round turns AutoRun off.
void CloseFinishedRound(Tourney& tourney, Output& output, Settings& settings);

}  // namespace SwissSteps
