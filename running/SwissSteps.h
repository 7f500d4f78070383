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
// A knockout creates its due games instead (round 1, tie-break pairs, the
// next round).
bool PairCurrentRound(tourney::Tourney& tourney, platform::Output& output, settings::Settings& settings);
// Closes a finished swiss round (round events, next round); nothing for other
// tourney types. The end of the last round turns AutoRun off.
// A knockout creates its due games here; the decided final turns AutoRun off.
void CloseFinishedRound(tourney::Tourney& tourney, platform::Output& output, settings::Settings& settings);

}  // namespace SwissSteps

}  // namespace running
