#pragma once
#include <optional>
#include <string>

#include "board/Position.h"

namespace board {

// Syzygy endgame tables, probed through Fathom. Fathom keeps one set of
// tables per process, so they are opened once and again only for another
// path (a board playing a series of games keeps them).
class Tablebase {
 public:
  // The tables' value of a position for the side to move, the fifty-move
  // rule counted in: a cursed win is a win the rule turns into a draw, a
  // blessed loss a loss it saves.
  enum class Value { Loss, BlessedLoss, Draw, CursedWin, Win };

  // Opens the tables in `path` (directories separated by ':'). The number
  // of pieces of the largest table found; nothing, with the reason, when
  // there is none.
  static std::optional<int> Open(const std::string& path, std::string& problem);
  // The position's value, its halfmove clock counted in (which needs the
  // DTZ tables once it is not 0). Nothing when a table it needs is missing
  // or the position has castling rights.
  static std::optional<Value> Probe(const Position& position);

  static int PieceCount(const Position& position);
  // The material as the tables name it: "KQvKR", the stronger side first.
  static std::string Material(const Position& position);
  static const char* Name(Value value);
};

}  // namespace board
