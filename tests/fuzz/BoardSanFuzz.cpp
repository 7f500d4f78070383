// The board's move reading: the first line is a FEN (empty: the start
// position), every further line a move in SAN or coordinates.
#include "FuzzInput.h"
#include "board/GameRecord.h"
#include "board/MoveNotation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz::Lines(data, size);
  std::optional<board::Position> start = board::Position::Start();
  if (!lines.empty() && !lines[0].empty()) start = board::Position::FromFen(lines[0]);
  if (!start) return 0;
  board::GameRecord game(*start);
  for (size_t i = 1; i < lines.size(); ++i) {
    const auto move = game.Find(lines[i]);
    if (!move) continue;
    // The SAN the board writes names the same move again.
    const std::string san = board::MoveNotation::ToSan(game.Current(), game.LegalMoves(), *move);
    const auto again = game.Find(san);
    if (!again || again->Coordinate() != move->Coordinate()) __builtin_trap();
    game.Play(*move);
  }
  return 0;
}
