#pragma once
#include <cstdint>

namespace running {

// The Runner's and the Schedule's fixed waits (the waits after a game's start
// and end are the settings GameStartWait and GameEndWait). A time scale (a
// positive factor, 1: the waits as given) shortens them, so tests can play
// many games quickly; the program takes it from the environment variable
// QUORVIX_TIME_SCALE into its RunningContext.
namespace RunnerTiming {

constexpr int64_t kNothingToPlay = 2000;
constexpr int64_t kDebugFileBusy = 1000;
// How long an end-of-game line may lag behind the end of the board's process.
constexpr int64_t kBoardEndGrace = 2000;
constexpr int64_t kScheduleMinimum = 1000;
// Added to a game's own time before its board is taken for hung.
constexpr int64_t kBoardTimeMargin = 60000;
// Moves a side makes in a long game, for the time a game may take.
constexpr int kLongGameMoves = 300;

// The longest a board may play one game, in milliseconds: both clocks' time
// for a long game (the base time for every session of movesPerSession moves,
// or the base and the increment of every move; moveSeconds per move when
// that is set), half as much again, and the margin.
// The margin is scaled by `timeScale`.
int64_t BoardTimeLimit(double baseSeconds, double incSeconds, int32_t movesPerSession, double moveSeconds,
                       double timeScale);
// The first pause after a launcher (srun) failed to start a board; it doubles
// with every further failure in a row.
constexpr int64_t kLaunchRetry = 2000;

// The wait in milliseconds after the time scale is applied.
int64_t Scaled(int64_t milliseconds, double timeScale);
// The factor QUORVIX_TIME_SCALE gives; 1 without it or when it is no
// positive number.
double ScaleFromEnvironment();

}  // namespace RunnerTiming

}  // namespace running
