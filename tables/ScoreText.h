#pragma once

#include <cstdint>
#include <string>

namespace tables {

// How the tables write values kept in quarter points (4 = one point).
namespace ScoreText {

// Number of decimal digits; 0 counts as one digit.
int32_t Digits(int32_t value);

// Whole points and ".5" or ".0".
std::string Points(int32_t quarterPoints);
// Whole value and ".75", ".5", ".25" or ".0" (Buchholz, and S-B in HTML).
std::string Quarters(int32_t quarterPoints);
// Whole value and ".75", ".50", ".25" or ".00" (S-B in the text table).
std::string QuartersTwoPlaces(int32_t quarterPoints);

// The three marks a points bar is drawn with.
struct BarMarks {
  std::string breakMark;
  std::string fullMark;
  std::string halfMark;
};

// A break, one mark per whole point, one for a remaining half point, and a
// break after every fifth whole point.
std::string Bar(int32_t quarterPoints, const BarMarks& marks);

// Text padded with blanks to the width; longer text is kept whole.
std::string PadLeft(const std::string& text, int32_t width);
std::string PadRight(const std::string& text, int32_t width);

}  // namespace ScoreText

}  // namespace tables
