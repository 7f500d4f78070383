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
  int64_t moveTimeMs = 0;   // a fixed time for every move; 0: the clock above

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

  // The text of /st: seconds ("0.5") or min:sec; nothing when not valid.
  static std::optional<int64_t> ParseMoveTimeMs(const std::string& text);

  // The CECP command: "level MPS BASE INC" with BASE as minutes or min:sec.
  std::string LevelCommand() const;
  // What a CECP engine is told: "st SECONDS" for a fixed time per move,
  // else the level command.
  std::string CecpCommand() const;
  // The PGN TimeControl tag value: "40/300", "300+2", "300", or "1/5" for
  // five seconds a move.
  std::string PgnValue() const;
};

}  // namespace board
