#pragma once

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

// The two swiss steps the game running needs from pairing.
namespace SwissSteps {

// Pairs the current round the way the Pair command does without arguments;
// true when the round was paired.
bool PairCurrentRound(tourney::Tourney& tourney, platform::Output& output, settings::Settings& settings);
// Closes a finished swiss round (round events, next round); nothing for other
// tourney types. The end of the last round turns AutoRun off.
void CloseFinishedRound(tourney::Tourney& tourney, platform::Output& output, settings::Settings& settings);

}  // namespace SwissSteps

}  // namespace running
