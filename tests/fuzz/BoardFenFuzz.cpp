// The board's FEN reading: any text either is rejected or gives a position
// whose moves can be generated, played and written back.
#include "FuzzInput.h"
#include "board/GameRecord.h"
#include "board/MoveGenerator.h"
#include "board/RuleJudge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  const auto position = board::Position::FromFen(fuzz::Text(data, size), problem);
  if (!position) return 0;
  // What it writes, it reads back the same.
  if (board::Position::FromFen(position->Fen())->Fen() != position->Fen()) __builtin_trap();
  board::GameRecord game(*position);
  for (int ply = 0; ply < 8 && !game.LegalMoves().empty() && !board::RuleJudge::Judge(game); ++ply)
    game.Play(game.LegalMoves()[static_cast<size_t>(ply) % game.LegalMoves().size()]);
  board::RuleJudge::CanMate(game.Current(), board::Color::White);
  board::MoveGenerator::Perft(*position, 2);
  return 0;
}
