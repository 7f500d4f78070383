#include "running/RunnerTiming.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace RunnerTiming {

namespace {

double ReadScale() {
  const char* text = std::getenv("QUORVIX_TIME_SCALE");
  if (text == nullptr || *text == '\0') return 1.0;
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value) || value <= 0.0) return 1.0;
  return value;
}

std::atomic<double>& Factor() {
  static std::atomic<double> factor{ReadScale()};
  return factor;
}

}  // namespace

double Scale() { return Factor().load(); }

void SetScale(double scale) {
  if (scale > 0.0) Factor().store(scale);
}

int64_t Scaled(int64_t milliseconds) {
  return static_cast<int64_t>(std::llround(static_cast<double>(milliseconds) * Scale()));
}

}  // namespace RunnerTiming
