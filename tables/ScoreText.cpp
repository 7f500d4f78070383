/*
 * Turns scores held as whole numbers of quarter points into the fixed text forms, bars and padded
 * cells of the tables, without floating point.
 */
#include "tables/ScoreText.h"

namespace tables {

namespace ScoreText {

int32_t Digits(int32_t value) {
  int32_t digits = 1;
  // Widened to 64 bits because negating the lowest int32_t would overflow. The sign is not
  // counted: -42 has 2 digits.
  for (int64_t rest = value < 0 ? -static_cast<int64_t>(value) : value; rest >= 10; rest /= 10) {
    ++digits;
  }
  return digits;
}

std::string Points(int32_t quarterPoints) {
  // 10 quarter points give "2.5"; a remainder of 1 or 3 prints as ".0".
  return std::to_string(quarterPoints / 4) + (quarterPoints % 4 == 2 ? ".5" : ".0");
}

std::string Quarters(int32_t quarterPoints) {
  static const char* const fractions[] = {".0", ".25", ".5", ".75"};
  // A negative value can leave a negative remainder, which must not index the array.
  return std::to_string(quarterPoints / 4) + fractions[quarterPoints % 4 < 0 ? 0 : quarterPoints % 4];
}

std::string QuartersTwoPlaces(int32_t quarterPoints) {
  static const char* const fractions[] = {".00", ".25", ".50", ".75"};
  return std::to_string(quarterPoints / 4) + fractions[quarterPoints % 4 < 0 ? 0 : quarterPoints % 4];
}

// 26 quarter points are 6 whole and a half: break, five full marks, break, one full, one half.
std::string Bar(int32_t quarterPoints, const BarMarks& marks) {
  std::string bar = marks.breakMark;
  const int32_t whole = quarterPoints / 4;
  for (int32_t point = 1; point <= whole; ++point) {
    bar += marks.fullMark;
    if (point % 5 == 0) bar += marks.breakMark;
  }
  if (quarterPoints % 4 >= 2) bar += marks.halfMark;
  return bar;
}

std::string PadLeft(const std::string& text, int32_t width) {
  if (static_cast<int32_t>(text.size()) >= width) return text;
  // The check above keeps this unsigned subtraction from wrapping.
  return std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, int32_t width) {
  if (static_cast<int32_t>(text.size()) >= width) return text;
  return text + std::string(width - text.size(), ' ');
}

}  // namespace ScoreText

}  // namespace tables
