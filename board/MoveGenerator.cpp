/*
 * Generates moves in two passes: first what the pieces could do by their way of moving, then a
 * filter that plays each candidate on a copy of the position and drops those that leave the
 * mover's king attacked. Pins, checks and the square a castling king lands on are therefore
 * settled in one place, LeavesKingSafe, and the generating functions need not look at them.
 * Nothing is kept between calls; the position passed in is never changed, and the results gather
 * in a MoveList handed down by reference.
 */
#include "board/MoveGenerator.h"

#include <algorithm>

#include "board/AttackTables.h"

namespace board {

namespace {

constexpr PieceType kPromotions[] = {PieceType::Queen, PieceType::Rook, PieceType::Bishop, PieceType::Knight};

Move MakeMoveTo(const Position& pos, Square from, Square to, uint8_t flags = Move::kQuiet) {
  Move m;
  m.from = static_cast<uint8_t>(from);
  m.to = static_cast<uint8_t>(to);
  // The capture flag comes from the target square being occupied. An en passant target is empty,
  // so such a move carries only kEnPassant, which Move::IsCapture tests as well.
  m.flags = static_cast<uint8_t>(flags | (pos.At(to) != kEmpty ? Move::kCapture : 0));
  return m;
}

void AddWithPromotions(const Move& base, bool promotes, MoveList& out) {
  if (!promotes) {
    out.Add(base);
    return;
  }
  // One pawn move to the last rank becomes four moves that differ only in the promotion piece.
  for (PieceType t : kPromotions) {
    Move m = base;
    m.promotion = t;
    out.Add(m);
  }
}

}  // namespace

MoveList MoveGenerator::LegalMoves(const Position& pos) {
  MoveList moves;
  AddPseudoLegal(pos, moves);
  // RemoveAt fills the gap with the last move, so the index must stay put after a removal or that
  // move would go untested. It also means the list's order is not the order of generation.
  for (size_t i = 0; i < moves.size();) {
    if (LeavesKingSafe(pos, moves[i]))
      ++i;
    else
      moves.RemoveAt(i);
  }
  return moves;
}

uint64_t MoveGenerator::Perft(const Position& pos, int depth) {
  const MoveList moves = LegalMoves(pos);
  // At depth 1 the leaves are the legal moves themselves, so they are counted without being
  // played. Depth 0 or less counts the position itself as one.
  if (depth <= 1) return depth == 1 ? moves.size() : 1;
  uint64_t nodes = 0;
  for (const Move& m : moves) {
    Position next = pos;
    next.MakeMove(m);
    nodes += Perft(next, depth - 1);
  }
  return nodes;
}

bool MoveGenerator::LeavesKingSafe(const Position& pos, const Move& move) {
  Position next = pos;
  next.MakeMove(move);
  // The mover is read from the position before the move, since the king to test belongs to the
  // side that has just moved.
  const Color mover = pos.SideToMove();
  return !next.IsAttacked(next.KingSquare(mover), Opposite(mover));
}

void MoveGenerator::AddPseudoLegal(const Position& pos, MoveList& out) {
  const AttackTables& t = AttackTables::Get();
  const Color us = pos.SideToMove();
  for (Square from = 0; from < 64; ++from) {
    const Piece p = pos.At(from);
    if (p == kEmpty || ColorOf(p) != us) continue;
    const PieceType type = TypeOf(p);
    if (type == PieceType::Pawn) {
      AddPawnMoves(pos, from, out);
    } else if (type == PieceType::Knight || type == PieceType::King) {
      const auto& targets = type == PieceType::Knight ? t.Knight(from) : t.King(from);
      for (int i = 0; i < targets.count; ++i) {
        const Square to = targets.squares[i];
        if (pos.At(to) == kEmpty || ColorOf(pos.At(to)) != us) out.Add(MakeMoveTo(pos, from, to));
      }
    } else {
      // Directions 0 to 3 are the straight rays and 4 to 7 the diagonal ones: a bishop uses 4 to
      // 7, a rook 0 to 3 and a queen all eight.
      const int first = type == PieceType::Bishop ? 4 : 0;
      const int last = type == PieceType::Rook ? 4 : 8;
      for (int d = first; d < last; ++d) {
        const auto& ray = t.RayFrom(from, d);
        for (int i = 0; i < ray.count; ++i) {
          const Square to = ray.squares[i];
          if (pos.At(to) != kEmpty && ColorOf(pos.At(to)) == us) break;
          out.Add(MakeMoveTo(pos, from, to));
          // An enemy piece can be taken but not jumped, so the ray ends after the capture; an own
          // piece ends it one step earlier, above.
          if (pos.At(to) != kEmpty) break;
        }
      }
    }
  }
  AddCastling(pos, out);
}

void MoveGenerator::AddPawnMoves(const Position& pos, Square from, MoveList& out) {
  const Color us = pos.SideToMove();
  const int forward = us == Color::White ? 8 : -8;
  const int startRank = us == Color::White ? 1 : 6;
  const int lastRank = us == Color::White ? 7 : 0;
  // Needs a pawn that is not on its last rank: a white one on 60 would give 68, off the board.
  const Square one = from + forward;
  const bool promotes = RankOf(one) == lastRank;

  if (pos.At(one) == kEmpty) {
    AddWithPromotions(MakeMoveTo(pos, from, one), promotes, out);
    const Square two = one + forward;
    // The start rank is tested before the second square is read, because for a pawn about to
    // promote that square lies off the board (52 gives 60, then 68).
    if (RankOf(from) == startRank && pos.At(two) == kEmpty) out.Add(MakeMoveTo(pos, from, two, Move::kDoublePush));
  }
  for (int side : {-1, 1}) {
    const int file = FileOf(from) + side;
    // Without this a capture would wrap round the board's edge: from h4 (31), one is 39 and one +
    // 1 is 40, which is a6.
    if (file < 0 || file > 7) continue;
    const Square to = one + side;
    const Piece target = pos.At(to);
    if (target != kEmpty && ColorOf(target) != us)
      AddWithPromotions(MakeMoveTo(pos, from, to), promotes, out);
    else if (to == pos.EnPassant())
      out.Add(MakeMoveTo(pos, from, to, Move::kEnPassant));
  }
}

void MoveGenerator::AddCastling(const Position& pos, MoveList& out) {
  if (pos.Chess960()) {
    AddChess960Castling(pos, out);
    return;
  }
  const Color us = pos.SideToMove();
  const Color them = Opposite(us);
  const uint8_t rights = pos.Castling();
  const uint8_t kingside = us == Color::White ? kWhiteKingside : kBlackKingside;
  const uint8_t queenside = us == Color::White ? kWhiteQueenside : kBlackQueenside;
  if (!(rights & (kingside | queenside))) return;
  // The king's home squares, e1 and e8; the rooks are found from there at +3 and -4.
  const Square king = us == Color::White ? 4 : 60;
  if (pos.At(king) != MakePiece(us, PieceType::King) || pos.IsAttacked(king, them)) return;
  const Piece rook = MakePiece(us, PieceType::Rook);

  // Only the square the king crosses is tested for attack here. Its landing square is left to
  // LeavesKingSafe, which sees the position after castling.
  if ((rights & kingside) && pos.At(king + 3) == rook && pos.At(king + 1) == kEmpty && pos.At(king + 2) == kEmpty &&
      !pos.IsAttacked(king + 1, them))
    out.Add(MakeMoveTo(pos, king, king + 2, Move::kCastle));
  // The square next to the rook (b1 or b8) must be empty for the rook to pass, but it may be
  // attacked, as the king never crosses it.
  if ((rights & queenside) && pos.At(king - 4) == rook && pos.At(king - 1) == kEmpty && pos.At(king - 2) == kEmpty &&
      pos.At(king - 3) == kEmpty && !pos.IsAttacked(king - 1, them))
    out.Add(MakeMoveTo(pos, king, king - 2, Move::kCastle));
}

void MoveGenerator::AddChess960Castling(const Position& pos, MoveList& out) {
  const Color us = pos.SideToMove();
  const Color them = Opposite(us);
  const Square king = pos.KingSquare(us);
  const uint8_t rights =
      pos.Castling() & (us == Color::White ? kWhiteKingside | kWhiteQueenside : kBlackKingside | kBlackQueenside);
  if (!rights || pos.IsAttacked(king, them)) return;
  for (uint8_t right : {kWhiteKingside, kWhiteQueenside, kBlackKingside, kBlackQueenside}) {
    if (!(rights & right)) continue;
    const Square rook = pos.CastlingRook(right);
    if (pos.At(rook) != MakePiece(us, PieceType::Rook)) continue;
    const bool kingside = rook > king;
    // The landing files are the same as in normal chess, whatever the start files. With the king
    // on f1 (5) and the rook on h1 (7), kingTo is 6 and rookTo 5, so the squares 5 to 7 are
    // examined and only g1 has to be empty.
    const Square base = MakeSquare(0, RankOf(king));
    const Square kingTo = base + (kingside ? 6 : 2);
    const Square rookTo = base + (kingside ? 5 : 3);
    // Every square the king or the rook crosses or lands on is empty but
    // for the two of them.
    const Square low = std::min({king, rook, kingTo, rookTo});
    const Square high = std::max({king, rook, kingTo, rookTo});
    bool free = true;
    for (Square s = low; s <= high && free; ++s) free = s == king || s == rook || pos.At(s) == kEmpty;
    // The squares the king passes are not attacked; where it lands is
    // checked with the rook moved, as every move's is.
    const int step = kingTo > king ? 1 : -1;
    // A king already on its landing square crosses nothing. Without this test the loop would start
    // one square beyond kingTo and walk away from it.
    if (king != kingTo)
      for (Square s = king + step; free && s != kingTo; s += step) free = !pos.IsAttacked(s, them);
    if (!free) continue;
    // Built by hand because the target holds the mover's own rook: MakeMoveTo would see an
    // occupied square and add the capture flag.
    Move m;
    m.from = static_cast<uint8_t>(king);
    m.to = static_cast<uint8_t>(rook);
    m.flags = Move::kCastle;
    out.Add(m);
  }
}

}  // namespace board
