/*
 * Judges the end of a game from the record or position it is given, keeping no state. Judge looks
 * at the position after a move, while CanMate serves the case of a fallen flag. Both material
 * tests rest on Count, which tallies one side's men.
 */
#include "board/RuleJudge.h"

namespace board {

namespace {

// Pawns, rooks and queens share one count because a single one of them is enough to make mate
// possible.
struct Material {
  int pawnsRooksQueens = 0;
  int knights = 0;
  int bishops = 0;
  int bishopsOnLight = 0;
  int Minors() const { return knights + bishops; }
};

Material Count(const Position& pos, Color side) {
  Material m;
  for (Square s = 0; s < 64; ++s) {
    const Piece p = pos.At(s);
    if (p == kEmpty || ColorOf(p) != side) continue;
    switch (TypeOf(p)) {
      case PieceType::Knight:
        ++m.knights;
        break;
      case PieceType::Bishop:
        ++m.bishops;
        // With files and ranks counted from 0, a1 gives 0 and is dark, h1 gives 7 and is light.
        if ((FileOf(s) + RankOf(s)) % 2 == 1) ++m.bishopsOnLight;
        break;
      case PieceType::King:
        break;
      default:
        ++m.pawnsRooksQueens;
        break;
    }
  }
  return m;
}

}  // namespace

std::optional<GameOutcome> RuleJudge::Judge(const GameRecord& game) {
  const Position& pos = game.Current();
  const Color toMove = pos.SideToMove();
  // Comes before the draw rules, so a mate given on the hundredth halfmove is still a win.
  if (game.LegalMoves().empty()) {
    if (pos.InCheck()) return GameOutcome::Win(Opposite(toMove), ColorName(Opposite(toMove)) + " mates");
    return GameOutcome::Drawn("Stalemate");
  }
  if (InsufficientMaterial(pos)) return GameOutcome::Drawn("Insufficient mating material");
  // The clock counts the moves of both sides, so fifty each make 100.
  if (pos.HalfmoveClock() >= 100) return GameOutcome::Drawn("Fifty-move rule");
  if (game.Occurrences() >= 3) return GameOutcome::Drawn("3-fold repetition");
  return std::nullopt;
}

bool RuleJudge::InsufficientMaterial(const Position& pos) {
  const Material w = Count(pos, Color::White), b = Count(pos, Color::Black);
  if (w.pawnsRooksQueens || b.pawnsRooksQueens || w.knights || b.knights) {
    // Only a lone knight against a bare king stays a draw.
    return !w.pawnsRooksQueens && !b.pawnsRooksQueens && w.Minors() + b.Minors() == 1;
  }
  const int bishops = w.bishops + b.bishops;
  const int light = w.bishopsOnLight + b.bishopsOnLight;
  // The first test also covers bare kings and bishops all on dark squares; the second covers
  // bishops all on light ones.
  return light == 0 || light == bishops;
}

bool RuleJudge::CanMate(const Position& pos, Color side) {
  const Material own = Count(pos, side), other = Count(pos, Opposite(side));
  // Two minor pieces are enough, even two knights: mate need not be forced, only possible.
  if (own.pawnsRooksQueens || own.Minors() >= 2) return true;
  if (own.Minors() == 0) return false;
  // A lone minor piece mates only with the other side's men blocking its king.
  return other.pawnsRooksQueens + other.Minors() > 0;
}

}  // namespace board
