#pragma once
#include <cstdint>
#include <string>

namespace board {

// The clocks of the operating system: a steady one for measuring thinking
// time, and the calendar for dates in the files.
class SystemTime {
 public:
  // Microseconds on a steady clock with an arbitrary origin.
  static int64_t NowMicros();
  // Today's local date as PGN writes it: "YYYY.MM.DD".
  static std::string PgnDate();
  // Local date and time for the debug file: "YYYY-MM-DD HH:MM:SS".
  static std::string Timestamp();
};

}  // namespace board
