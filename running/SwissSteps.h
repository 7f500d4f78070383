#pragma once

class Tourney;

// The two swiss steps the game running needs from pairing.
namespace SwissSteps {

// Pairs the current round the way the Pair command does without arguments;
// true when the round was paired.
bool PairCurrentRound(Tourney& tourney);
// Closes a finished swiss round (round events, next round); nothing for other
// tourney types.
void CloseFinishedRound(Tourney& tourney);

}  // namespace SwissSteps
