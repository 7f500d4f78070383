/*
 * Checks and assembles the start of a game. Build reads a FEN or takes the default start, has
 * PositionProblem judge it, then plays the given moves one by one on a GameRecord. Any step that
 * fails ends the work with an error text and no game, so a caller never receives a partly played
 * opening.
 */
#include "board/Opening.h"

#include <sstream>

#include "board/MoveGenerator.h"

namespace board {

namespace {

bool RightHolds(const Position& pos, Color side, Square rookSquare) {
  // Squares 4 and 60 are e1 and e8. This holds for normal chess only, which is why Chess960
  // positions skip the check.
  const Square king = side == Color::White ? 4 : 60;
  return pos.At(king) == MakePiece(side, PieceType::King) && pos.At(rookSquare) == MakePiece(side, PieceType::Rook);
}

}  // namespace

std::string Opening::MoveText() const {
  std::string text;
  for (const std::string& move : moves) text += (text.empty() ? "" : " ") + move;
  return text;
}

std::string Opening::PositionProblem(const Position& pos) {
  // Pawns on the back ranks and a side not to move in check are refused
  // when the FEN is read.
  const struct {
    uint8_t right;
    Color side;
    Square rook;
  } rights[] = {{kWhiteKingside, Color::White, 7},
                {kWhiteQueenside, Color::White, 0},
                {kBlackKingside, Color::Black, 63},
                {kBlackQueenside, Color::Black, 56}};
  // A Chess960 position has found its castling rooks when it was read.
  for (const auto& r : rights)
    if (!pos.Chess960() && (pos.Castling() & r.right) && !RightHolds(pos, r.side, r.rook))
      return "a castling right without king and rook on their squares";
  if (MoveGenerator::LegalMoves(pos).size() == 0) return "the side to move has no legal move";
  return "";
}

std::optional<GameRecord> Opening::Build(const std::string& fen, const std::string& moves, std::string& error,
                                         bool chess960) {
  std::string why;
  // An empty FEN is not an error but selects the default start, so a caller that failed to read a
  // FEN must not pass an empty one on.
  std::optional<Position> start = fen.empty() ? (chess960 ? Position::Chess960Start(518) : Position::Start())
                                              : Position::FromFen(fen, why, chess960);
  if (!start) {
    error = "not a FEN position (" + why + "): " + fen;
    return std::nullopt;
  }
  if (std::string problem = PositionProblem(*start); !problem.empty()) {
    error = "unfit start position (" + problem + "): " + fen;
    return std::nullopt;
  }
  GameRecord game(*start);
  std::string text = moves;
  // Commas become blanks, so the stream below splits both forms alike and repeated separators
  // yield no empty words.
  for (char& c : text)
    if (c == ',') c = ' ';
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // Find must run after the previous Play, as a word is only meaningful in the position reached
    // so far.
    const std::optional<Move> move = game.Find(word);
    if (!move) {
      error = "the opening move " + word + " is not legal";
      return std::nullopt;
    }
    game.Play(*move);
  }
  // The start was tested above, but the moves themselves may end in mate or stalemate, leaving the
  // engines nothing to play.
  if (game.LegalMoves().size() == 0) {
    error = "the opening leaves no legal move";
    return std::nullopt;
  }
  return game;
}

}  // namespace board
