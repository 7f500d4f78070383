/*
 * Reads the steady clock for durations and formats the local calendar time for the files.
 */
#include "board/SystemTime.h"

#include <time.h>

namespace board {

namespace {

std::string FormatLocalNow(const char* format) {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char text[64];
  strftime(text, sizeof text, format, &local);
  return text;
}

}  // namespace

int64_t SystemTime::NowMicros() {
  struct timespec ts {};
  // Changes to the calendar clock do not move this one, so differences between two readings stay
  // valid.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 500,000 ns give 2,000,500.
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string SystemTime::PgnDate() { return FormatLocalNow("%Y.%m.%d"); }

std::string SystemTime::Timestamp() { return FormatLocalNow("%Y-%m-%d %H:%M:%S"); }

}  // namespace board
