/*
 * Translates between moves and their written forms, always against a list of legal moves that the
 * caller must have generated for the same position. Writing builds the SAN text from the move's
 * flags and then plays the move on a copy to learn whether it gives check or mate. Reading strips
 * trailing marks and tries castling, coordinates and SAN in that order; the result is a move
 * picked from the list, never one assembled from the text, so its flags are already right.
 */
#include "board/MoveNotation.h"

#include "board/MoveGenerator.h"

namespace board {

namespace {

// The letters are indexed by the enum's numeric value, so their order must follow PieceType, with
// the blank standing for None.
char PieceLetter(PieceType t) { return " PNBRQK"[static_cast<int>(t)]; }

// Only capitals count as pieces, which keeps the bishop in "Bc3" apart from the b-pawn in "bxc3".
PieceType PieceTypeFromLetter(char c) {
  switch (c) {
    case 'N':
      return PieceType::Knight;
    case 'B':
      return PieceType::Bishop;
    case 'R':
      return PieceType::Rook;
    case 'Q':
      return PieceType::Queen;
    case 'K':
      return PieceType::King;
    default:
      return PieceType::None;
  }
}

PieceType PromotionFromLetter(char c) {
  // Raises a lower-case ASCII letter to its capital, so that "e7e8q" and "e8=Q" both name a queen.
  return PieceTypeFromLetter(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
}

std::string_view WithoutSuffixes(std::string_view text) {
  while (!text.empty() && std::string_view("+#!?").find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

std::string Disambiguation(const Position& pos, const MoveList& legal, const Move& move) {
  const PieceType type = TypeOf(pos.At(move.from));
  bool ambiguous = false, fileShared = false, rankShared = false;
  for (const Move& other : legal) {
    // Looks for another piece of the same type that can reach the same square. As the list holds
    // legal moves only, a pinned piece does not force a longer text.
    if (other.to != move.to || other.from == move.from || TypeOf(pos.At(other.from)) != type) continue;
    ambiguous = true;
    fileShared |= FileOf(other.from) == FileOf(move.from);
    rankShared |= RankOf(other.from) == RankOf(move.from);
  }
  if (!ambiguous) return "";
  const std::string from = SquareName(move.from);
  // The file is preferred, then the rank, then both. Knights on b1 and f3 that both reach d2 give
  // "Nbd2"; rooks on a1 and a5 that both reach a3 share a file, so the rank decides: "R1a3".
  if (!fileShared) return from.substr(0, 1);
  if (!rankShared) return from.substr(1, 1);
  return from;
}

}  // namespace

std::string MoveNotation::ToSan(const Position& pos, const MoveList& legal, const Move& move) {
  std::string san;
  const PieceType type = TypeOf(pos.At(move.from));
  if (move.IsCastle()) {
    // Comparing the squares works for both forms of castling, the king's two-square move and the
    // king's move onto its rook, since each goes towards the castling side.
    san = move.to > move.from ? "O-O" : "O-O-O";
  } else {
    if (type == PieceType::Pawn) {
      // A capturing pawn is named by its file, as in "exd5", which already tells two capturing
      // pawns apart, so Disambiguation is not called for pawns.
      if (move.IsCapture()) san += static_cast<char>('a' + FileOf(move.from));
    } else {
      san += PieceLetter(type);
      san += Disambiguation(pos, legal, move);
    }
    if (move.IsCapture()) san += 'x';
    san += SquareName(move.to);
    if (move.promotion != PieceType::None) {
      san += '=';
      san += PieceLetter(move.promotion);
    }
  }
  Position next = pos;
  next.MakeMove(move);
  // The replies are generated only when there is a check; a check without a legal reply is mate.
  if (next.InCheck()) san += MoveGenerator::LegalMoves(next).empty() ? '#' : '+';
  return san;
}

std::optional<Move> MoveNotation::Parse(const Position& pos, const MoveList& legal, std::string_view text) {
  text = WithoutSuffixes(text);
  if (text.empty()) return std::nullopt;
  // A castling text without a matching legal move falls through to the other two parsers, which
  // find no squares in it and return nothing.
  if (auto m = ParseCastling(legal, text)) return m;
  if (auto m = ParseCoordinate(legal, text)) return m;
  return ParseSan(pos, legal, text);
}

std::optional<Move> MoveNotation::ParseCastling(const MoveList& legal, std::string_view text) {
  const bool kingside = text == "O-O" || text == "0-0" || text == "o-o";
  const bool queenside = text == "O-O-O" || text == "0-0-0" || text == "o-o-o";
  if (!kingside && !queenside) return std::nullopt;
  for (const Move& m : legal)
    if (m.IsCastle() && (m.to > m.from) == kingside) return m;
  return std::nullopt;
}

std::optional<Move> MoveNotation::ParseCoordinate(const MoveList& legal, std::string_view text) {
  std::string compact;
  // Separators are removed first, so "e2-e4" becomes "e2e4" and "e7xd8=Q" becomes "e7d8Q". A
  // length of four or five then leaves room for two squares and an optional promotion letter.
  for (char c : text)
    if (c != '-' && c != 'x' && c != '=') compact += c;
  if (compact.size() != 4 && compact.size() != 5) return std::nullopt;
  const Square from = ParseSquare(compact[0], compact[1]);
  const Square to = ParseSquare(compact[2], compact[3]);
  if (from == kNoSquare || to == kNoSquare) return std::nullopt;
  const PieceType promotion = compact.size() == 5 ? PromotionFromLetter(compact[4]) : PieceType::None;
  // An unknown fifth letter is refused rather than ignored, or "e2e4z" would pass as e2e4.
  if (compact.size() == 5 && promotion == PieceType::None) return std::nullopt;
  for (const Move& m : legal)
    if (m.from == from && m.to == to && m.promotion == promotion) return m;
  // Chess960 castling is the king's move onto its rook (e1h1); the king's
  // landing square (e1g1) names it too where no king move goes there.
  for (const Move& m : legal)
    if (m.IsCastle() && m.from == from && promotion == PieceType::None &&
        MakeSquare(m.to > m.from ? 6 : 2, RankOf(m.from)) == to)
      return m;
  return std::nullopt;
}

std::optional<Move> MoveNotation::ParseSan(const Position& pos, const MoveList& legal, std::string_view text) {
  // Reads the first character without a check; Parse has already turned away empty text.
  PieceType type = PieceTypeFromLetter(text.front());
  if (type == PieceType::None)
    type = PieceType::Pawn;
  else
    text.remove_prefix(1);

  PieceType promotion = PieceType::None;
  // A promotion is looked for on pawn moves only, with or without the equals sign: "e8=Q" and
  // "e8Q" both leave "e8".
  if (text.size() >= 3 && PromotionFromLetter(text.back()) != PieceType::None && type == PieceType::Pawn) {
    promotion = PromotionFromLetter(text.back());
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '=') text.remove_suffix(1);
  }

  std::string squares;
  for (char c : text)
    if (c != 'x' && c != ':' && c != '-') squares += c;
  if (squares.size() < 2 || squares.size() > 4) return std::nullopt;
  // The last two characters are the target, and whatever stands before them says where the piece
  // comes from. "Nbd2" arrives here as "bd2": the target is d2 and fromFile becomes 1.
  const Square to = ParseSquare(squares[squares.size() - 2], squares.back());
  if (to == kNoSquare) return std::nullopt;
  int fromFile = -1, fromRank = -1;
  for (size_t i = 0; i + 2 < squares.size(); ++i) {
    const char c = squares[i];
    if (c >= 'a' && c <= 'h')
      fromFile = c - 'a';
    else if (c >= '1' && c <= '8')
      fromRank = c - '1';
    else
      return std::nullopt;
  }

  std::optional<Move> found;
  for (const Move& m : legal) {
    // The promotion must agree exactly, so a bare "e8" finds no pawn move, because the legal ones
    // to that rank all carry a piece.
    if (m.to != to || m.promotion != promotion || TypeOf(pos.At(m.from)) != type) continue;
    if ((fromFile >= 0 && FileOf(m.from) != fromFile) || (fromRank >= 0 && RankOf(m.from) != fromRank)) continue;
    if (found) return std::nullopt;  // ambiguous
    found = m;
  }
  return found;
}

}  // namespace board
