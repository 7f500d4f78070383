#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace board {

// The time control of a game: a base time, an increment per move and
// optionally a number of moves per session, after which the base time is
// added again.
struct TimeControl {
  int64_t baseMs = 5 * 60 * 1000;
  int64_t incrementMs = 0;
  int movesPerSession = 0;  // 0: the base time is for the whole game

  // The largest numbers accepted: 1000 hours, an hour a move, 1000 moves.
  static constexpr double kMaxBaseSeconds = 1000.0 * 3600;
  static constexpr double kMaxIncrementSeconds = 3600;
  static constexpr double kMaxMovesPerSession = 1000;

  // From the texts of /tc ("5", "0:10", "1.5"), /inc (seconds; negative
  // means none) and /mps. Nothing when a text is not a number or is
  // negative or beyond the largest numbers accepted.
  static std::optional<TimeControl> Parse(const std::string& tc, const std::string& inc, const std::string& mps);
  // The numbers Parse accepts, in words for a message.
  static std::string Limits();

  // The CECP command: "level MPS BASE INC" with BASE as minutes or min:sec.
  std::string LevelCommand() const;
  // The PGN TimeControl tag value: "40/300", "300+2" or "300".
  std::string PgnValue() const;
};

}  // namespace board
