/*
 * Works out how long a board may run from the game's time control, and applies the time scale to
 * fixed waits.
 */
#include "running/RunnerTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace running {

namespace RunnerTiming {

double ScaleFromEnvironment() {
  const char* text = std::getenv("QUORVIX_TIME_SCALE");
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // Text after a number is ignored: "0.5x" gives 0.5.
  if (end == text || !std::isfinite(value) || value <= 0.0) return 1.0;
  return value;
}

int64_t BoardTimeLimit(double baseSeconds, double incSeconds, int32_t movesPerSession, double moveSeconds,
                       double timeScale) {
  const double moves = kLongGameMoves;
  double side = 0;
  if (moveSeconds > 0)
    side = moveSeconds * moves;
  else if (movesPerSession > 0)
    side = std::max(baseSeconds, 0.0) * std::ceil(moves / movesPerSession);
  else
    side = std::max(baseSeconds, 0.0) + std::max(incSeconds, 0.0) * moves;
  // 60 seconds with an increment of 1 make 360 a side and 720000 ms for both; half as much again
  // and the unscaled margin give 1140000. The cap keeps the conversion to int64_t in range.
  const double gameMs = std::min(2 * side * 1000.0, 1e15);
  return static_cast<int64_t>(gameMs * 1.5) + Scaled(kBoardTimeMargin, timeScale);
}

int64_t Scaled(int64_t milliseconds, double timeScale) {
  return static_cast<int64_t>(std::llround(static_cast<double>(milliseconds) * timeScale));
}

}  // namespace RunnerTiming

}  // namespace running
