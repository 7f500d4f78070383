/*
 * Turns the texts of the time options into milliseconds, and a time control back into the texts
 * that engines and game records read. Both parsers share one strict number reader and refuse the
 * whole input when one part is bad, so no half-filled control gets out. Fractions of a second
 * survive in the "st" and PGN texts, while the base time of "level" is rounded to whole seconds.
 */
#include "board/TimeControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace board {

namespace {

std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so anything left over, as in "5x", refuses
  // the text. It also reads "nan", which would pass the callers' range checks, as those
  // comparisons are false for it.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Seconds with up to three decimals and no trailing zeros: "2", "0.5".
std::string SecondsText(int64_t ms) {
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000) {
    // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, 1050 without its first digit is
    // "050", and trimming gives "1.05".
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text;
}

}  // namespace

std::optional<TimeControl> TimeControl::Parse(const std::string& tc, const std::string& inc, const std::string& mps) {
  TimeControl control;
  const size_t colon = tc.find(':');
  const auto minutes = Number(colon == std::string::npos ? tc : tc.substr(0, colon));
  // "1.5" is 90 seconds and "0:10" is 10; "5:" is refused, since the empty part after the colon is
  // no number.
  const auto seconds = colon == std::string::npos ? std::optional<double>(0) : Number(tc.substr(colon + 1));
  const auto increment = Number(inc.empty() ? "0" : inc);
  const auto moves = Number(mps.empty() ? "0" : mps);
  if (!minutes || !seconds || !increment || !moves || *minutes < 0 || *seconds < 0 || *moves < 0) return std::nullopt;
  // Bounded before any conversion: a huge number must not overflow one.
  if (*minutes * 60 + *seconds > kMaxBaseSeconds || *increment > kMaxIncrementSeconds || *moves > kMaxMovesPerSession)
    return std::nullopt;
  control.baseMs = std::llround((*minutes * 60 + *seconds) * 1000);
  // The checks above let a negative increment through; it becomes 0 here.
  control.incrementMs = *increment > 0 ? std::llround(*increment * 1000) : 0;
  // Drops a fraction: "40.9" gives 40.
  control.movesPerSession = static_cast<int>(*moves);
  return control;
}

std::string TimeControl::Limits() {
  return "each a number from 0: /tc up to " + std::to_string(static_cast<int>(kMaxBaseSeconds / 60)) +
         " minutes, /inc up to " + std::to_string(static_cast<int>(kMaxIncrementSeconds)) + " seconds, /mps up to " +
         std::to_string(static_cast<int>(kMaxMovesPerSession));
}

std::optional<int64_t> TimeControl::ParseMoveTimeMs(const std::string& text) {
  const size_t colon = text.find(':');
  // Without a colon the number is seconds, not minutes as in Parse: "5" gives 5000 and "1:30"
  // gives 90000.
  const auto minutes = colon == std::string::npos ? std::optional<double>(0) : Number(text.substr(0, colon));
  const auto seconds = Number(colon == std::string::npos ? text : text.substr(colon + 1));
  if (!minutes || !seconds || *minutes < 0 || *seconds < 0 || *minutes * 60 + *seconds > kMaxBaseSeconds)
    return std::nullopt;
  return std::llround((*minutes * 60 + *seconds) * 1000);
}

std::string TimeControl::CecpCommand() const {
  return moveTimeMs > 0 ? "st " + SecondsText(moveTimeMs) : LevelCommand();
}

std::string TimeControl::LevelCommand() const {
  // The level command carries whole seconds only: the nearest, and never
  // none for a base that has some time (an engine would take 0 for no
  // limit). The time command before each move tells the clock exactly.
  const int64_t baseSeconds = baseMs == 0 ? 0 : std::max<int64_t>(1, (baseMs + 500) / 1000);
  std::string base = std::to_string(baseSeconds / 60);
  // Seconds take two digits: 65 gives "1:05", while 300 stays "5".
  if (baseSeconds % 60) base += ":" + std::to_string(100 + baseSeconds % 60).substr(1);
  return "level " + std::to_string(movesPerSession) + " " + base + " " + SecondsText(incrementMs);
}

std::string TimeControl::PgnValue() const {
  if (moveTimeMs > 0) return "1/" + SecondsText(moveTimeMs);
  const std::string base = SecondsText(baseMs);
  if (movesPerSession > 0) return std::to_string(movesPerSession) + "/" + base;
  return incrementMs > 0 ? base + "+" + SecondsText(incrementMs) : base;
}

}  // namespace board
