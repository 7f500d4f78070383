/*
 * Keeps a chess position, converts it from and to FEN, and applies moves to it. Parsing fills the
 * board first, because the check test, the castling rights and the en-passant square are all
 * judged against the placed pieces, and computes the hash key last. From then on MakeMove updates
 * the key piece by piece through Put and Remove, and it must stay equal to what RecomputeKey would
 * give. Standard and Chess960 positions share this code but differ in how castling moves and
 * rights are handled.
 */
#include "board/Position.h"

#include <bit>
#include <cctype>
#include <sstream>
#include <utility>

#include "board/AttackTables.h"

namespace board {

namespace {

// Random keys for hashing positions, fixed so keys are stable between runs.
struct HashKeys {
  // Indexed by the Piece value itself, then by square.
  uint64_t piece[16][64];
  // One key for each combination of the four rights, not one per right, so a change swaps the
  // whole key.
  uint64_t castling[16];
  uint64_t enPassantFile[8];
  uint64_t blackToMove;

  HashKeys() {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    // Each call advances the state and mixes its bits. The order of the calls below fixes which
    // key gets which number, so reordering them changes the key of every position.
    auto next = [&state] {
      uint64_t z = (state += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (auto& row : piece)
      for (auto& k : row) k = next();
    for (auto& k : castling) k = next();
    for (auto& k : enPassantFile) k = next();
    blackToMove = next();
  }
};

const HashKeys& Keys() {
  // Built on the first call, so it is ready even when a position is created during static
  // initialization.
  static const HashKeys keys;
  return keys;
}

// Indexed by the value of PieceType, so the letters must follow the order of that enum; the blank
// stands at index 0.
constexpr char kPieceLetters[] = " PNBRQK";

Piece PieceFromLetter(char c) {
  const Color color = (c >= 'a' && c <= 'z') ? Color::Black : Color::White;
  // Setting bit 0x20 turns an upper-case letter into its lower-case form, so one case serves both
  // colors.
  switch (c | 0x20) {
    case 'p':
      return MakePiece(color, PieceType::Pawn);
    case 'n':
      return MakePiece(color, PieceType::Knight);
    case 'b':
      return MakePiece(color, PieceType::Bishop);
    case 'r':
      return MakePiece(color, PieceType::Rook);
    case 'q':
      return MakePiece(color, PieceType::Queen);
    case 'k':
      return MakePiece(color, PieceType::King);
    default:
      return kEmpty;
  }
}

char LetterOf(Piece p) {
  const char upper = kPieceLetters[static_cast<int>(TypeOf(p))];
  return ColorOf(p) == Color::White ? upper : static_cast<char>(upper | 0x20);
}

// Castling rights that survive a move touching the given square.
uint8_t RightsKeptAfterTouching(Square s) {
  // Squares count from a1 = 0 along the ranks to h8 = 63, so these are the home squares of kings
  // and rooks in standard chess. Touching e1 (4) costs White both rights, touching h8 (63) costs
  // Black only the kingside one.
  switch (s) {
    case 0:
      return static_cast<uint8_t>(~kWhiteQueenside);
    case 4:
      return static_cast<uint8_t>(~(kWhiteKingside | kWhiteQueenside));
    case 7:
      return static_cast<uint8_t>(~kWhiteKingside);
    case 56:
      return static_cast<uint8_t>(~kBlackQueenside);
    case 60:
      return static_cast<uint8_t>(~(kBlackKingside | kBlackQueenside));
    case 63:
      return static_cast<uint8_t>(~kBlackKingside);
    default:
      return 0xFF;
  }
}

}  // namespace

Position Position::Start() { return *FromFen(kStartFen); }

Position Position::Chess960Start(int number) {
  // A number out of range falls back to the normal start, so the divisions below leave at most 9
  // for the knight table.
  number = number < 0 || number > 959 ? 518 : number;
  std::array<char, 8> rank{};
  // Puts the piece on the k-th still empty square, counted from the a-file.
  auto placeOnEmpty = [&rank](int k, char piece) {
    for (char& square : rank)
      if (!square && k-- == 0) {
        square = piece;
        return;
      }
  };
  // The number is split by remainders: 4 places for one bishop, 4 for the other, 6 for the queen,
  // 10 for the knights, 960 in all. For 518 the remainders are 2, 1 and 2, giving bishops on f1
  // and c1 and the queen on d1; the 5 that is left picks the pair {1, 3}, knights on b1 and g1.
  rank[2 * (number % 4) + 1] = 'B';
  number /= 4;
  rank[2 * (number % 4)] = 'B';
  number /= 4;
  placeOnEmpty(number % 6, 'Q');
  number /= 6;
  // The knights' places among the five squares left; the later one first,
  // so that placing it leaves the count for the earlier one as it was.
  static constexpr int kKnights[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2},
                                          {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  placeOnEmpty(kKnights[number][1], 'N');
  placeOnEmpty(kKnights[number][0], 'N');
  // Filling the last three squares from the left puts the king between the rooks, as castling on
  // both sides needs.
  for (char piece : {'R', 'K', 'R'}) placeOnEmpty(0, piece);
  std::string white(rank.begin(), rank.end()), black;
  for (char c : white) black += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string problem;
  // Parsing the finished record sets rights, rook squares and key in the same way as for any other
  // FEN.
  return *FromFen(black + "/pppppppp/8/8/8/8/PPPPPPPP/" + white + " w KQkq - 0 1", problem, true);
}

std::optional<Position> Position::FromFen(const std::string& fen) {
  std::string problem;
  return FromFen(fen, problem);
}

std::optional<Position> Position::FromFen(const std::string& fen, std::string& problem) {
  return FromFen(fen, problem, false);
}

std::optional<Position> Position::FromFen(const std::string& fen, std::string& problem, bool chess960) {
  auto fail = [&problem](std::string why) {
    problem = std::move(why);
    return std::nullopt;
  };
  std::istringstream in(fen);
  std::string placement, side, castling, enPassant;
  long long halfmove = 0, fullmove = 1;
  if (!(in >> placement >> side)) return fail("it needs at least the placement and the side to move");
  // Only the first two fields are required. Once a read fails the stream stays failed, so the
  // fields after it get their defaults too.
  if (!(in >> castling)) castling = "-";
  if (!(in >> enPassant)) enPassant = "-";
  if (!(in >> halfmove)) halfmove = 0;
  if (!(in >> fullmove)) fullmove = 1;

  Position pos;
  int file = 0, rank = 7;
  std::array<int, 2> kings{};
  const std::string shape = "the placement is not 8 ranks of 8 squares";
  for (char c : placement) {
    if (c == '/') {
      // A slash is accepted only after a full rank, and not after the last one.
      if (file != 8 || rank == 0) return fail(shape);
      file = 0;
      --rank;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return fail(shape);
    } else {
      const Piece p = PieceFromLetter(c);
      if (p == kEmpty) return fail(std::string("'") + c + "' is not a piece");
      if (file > 7) return fail(shape);
      const Square s = MakeSquare(file++, rank);
      // The move generator relies on every pawn having a square ahead.
      if (TypeOf(p) == PieceType::Pawn && (rank == 0 || rank == 7))
        return fail("a pawn stands on the first or last rank (" + SquareName(s) + ")");
      if (TypeOf(p) == PieceType::King) ++kings[Index(ColorOf(p))];
      pos.Put(s, p);
    }
  }
  if (rank != 0 || file != 8) return fail(shape);
  // Must come before the check test below, which needs a valid king square for both sides.
  if (kings[0] != 1 || kings[1] != 1) return fail("each side needs exactly one king");
  if (side != "w" && side != "b") return fail("the side to move is not 'w' or 'b'");
  pos.side_ = side == "w" ? Color::White : Color::Black;
  if (pos.IsAttacked(pos.KingSquare(Opposite(pos.side_)), pos.side_)) return fail("the side not to move is in check");
  pos.chess960_ = chess960;
  // The rooks are looked up on the board, so this runs after the placement has been read.
  if (chess960 && !pos.ReadChess960Castling(castling, problem)) return std::nullopt;
  for (char c : chess960 ? std::string() : castling) {
    if (c == 'K') pos.castling_ |= kWhiteKingside;
    if (c == 'Q') pos.castling_ |= kWhiteQueenside;
    if (c == 'k') pos.castling_ |= kBlackKingside;
    if (c == 'q') pos.castling_ |= kBlackQueenside;
  }
  // The usual "-" has one character and leaves the position without an en-passant square.
  if (enPassant.size() == 2) {
    const Square ep = ParseSquare(enPassant[0], enPassant[1]);
    if (ep == kNoSquare) return fail("the en-passant square " + enPassant + " is not a square");
    // Ranks count from 0, so with White to move the square lies on the sixth rank (5), with Black
    // to move on the third (2).
    if (RankOf(ep) != (pos.side_ == Color::White ? 5 : 2))
      return fail("the en-passant square " + enPassant + " is not behind a pawn that could just have moved two");
    // For e6 (44) with White to move, the pushed pawn's square is e5 (36), and the square is kept
    // only if a white pawn stands on d5 or f5.
    const Square pushedTo = ep + (pos.side_ == Color::White ? -8 : 8);
    if (pos.EnemyPawnBeside(pushedTo, Opposite(pos.side_))) pos.enPassant_ = ep;
  }
  // Bounded so that counting on from them cannot overflow.
  if (halfmove < 0 || halfmove > kMaxMoveCounter || fullmove > kMaxMoveCounter)
    return fail("a move counter is out of range (0 to " + std::to_string(kMaxMoveCounter) + ")");
  pos.halfmoveClock_ = static_cast<int>(halfmove);
  pos.fullmoveNumber_ = fullmove < 1 ? 1 : static_cast<int>(fullmove);
  // Put has already mixed pieces into the key, but not the rights, en-passant file or side; this
  // starts afresh with all of them.
  pos.RecomputeKey();
  return pos;
}

// Finds the rook that each letter means and records its square along with the right. K and Q are
// tried first and lie outside A to H, so X-FEN and Shredder-FEN letters can be told apart without
// knowing which form was used. With the king on f1, "H" means a rook on h1 and is kingside, "A" a
// rook on a1 and queenside.
bool Position::ReadChess960Castling(const std::string& field, std::string& problem) {
  for (char c : field) {
    if (c == '-') continue;
    const Color color = std::isupper(static_cast<unsigned char>(c)) ? Color::White : Color::Black;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int rank = color == Color::White ? 0 : 7;
    const Square king = kings_[Index(color)];
    const Piece rook = MakePiece(color, PieceType::Rook);
    Square found = kNoSquare;
    if (RankOf(king) == rank) {
      // K and Q mean the outermost rook on that side of the king.
      if (letter == 'K') {
        for (int file = 7; file > FileOf(king) && found == kNoSquare; --file)
          if (squares_[MakeSquare(file, rank)] == rook) found = MakeSquare(file, rank);
      } else if (letter == 'Q') {
        for (int file = 0; file < FileOf(king) && found == kNoSquare; ++file)
          if (squares_[MakeSquare(file, rank)] == rook) found = MakeSquare(file, rank);
      } else if (letter >= 'A' && letter <= 'H' && squares_[MakeSquare(letter - 'A', rank)] == rook &&
                 letter - 'A' != FileOf(king)) {
        found = MakeSquare(letter - 'A', rank);
      }
    }
    if (found == kNoSquare) {
      problem = std::string("the castling right '") + c + "' names no rook beside its king on their first rank";
      return false;
    }
    const bool kingside = FileOf(found) > FileOf(king);
    const uint8_t right = color == Color::White ? (kingside ? kWhiteKingside : kWhiteQueenside)
                                                : (kingside ? kBlackKingside : kBlackQueenside);
    castling_ |= right;
    // The number of zero bits below the right is its index in castlingRooks_, so the array order
    // must match the bit order.
    castlingRooks_[std::countr_zero(right)] = found;
  }
  return true;
}

// The mask keeps the index inside the four entries even when no bit is set.
Square Position::CastlingRook(uint8_t right) const { return castlingRooks_[std::countr_zero(right) & 3]; }

std::string Position::CastlingField(bool shredder) const {
  std::string field;
  for (uint8_t right : {kWhiteKingside, kWhiteQueenside, kBlackKingside, kBlackQueenside}) {
    if (!(castling_ & right)) continue;
    const Square rook = CastlingRook(right);
    const bool kingside = right == kWhiteKingside || right == kBlackKingside;
    char letter = kingside ? 'K' : 'Q';
    // X-FEN names the file only when another rook stands further out.
    bool outermost = true;
    // The squares further out than the rook: up to the h-file on the kingside, from the a-file on
    // the queenside. With the right on a rook on f1 and another on h1, the letter is F, since K
    // would mean h1.
    const int first = kingside ? FileOf(rook) + 1 : 0;
    const int last = kingside ? 8 : FileOf(rook);
    for (int file = first; file < last; ++file)
      if (squares_[MakeSquare(file, RankOf(rook))] == squares_[rook]) outermost = false;
    if (shredder || !outermost) letter = static_cast<char>('A' + FileOf(rook));
    field += ColorOf(squares_[rook]) == Color::White ? letter : static_cast<char>(std::tolower(letter));
  }
  return field.empty() ? "-" : field;
}

std::string Position::ShredderFen() const {
  std::istringstream words(Fen());
  std::string placement, side, castling, rest;
  words >> placement >> side >> castling;
  // The rest keeps its leading space, so none is added after the castling field.
  std::getline(words, rest);
  return placement + ' ' + side + ' ' + CastlingField(true) + rest;
}

std::string Position::Fen() const {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const Piece p = squares_[MakeSquare(file, rank)];
      if (p == kEmpty) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += LetterOf(p);
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank) fen += '/';
  }
  fen += side_ == Color::White ? " w " : " b ";
  if (chess960_) fen += CastlingField(false);
  if (!chess960_ && !castling_) fen += '-';
  if (!chess960_ && (castling_ & kWhiteKingside)) fen += 'K';
  if (!chess960_ && (castling_ & kWhiteQueenside)) fen += 'Q';
  if (!chess960_ && (castling_ & kBlackKingside)) fen += 'k';
  if (!chess960_ && (castling_ & kBlackQueenside)) fen += 'q';
  fen += ' ';
  fen += enPassant_ == kNoSquare ? "-" : SquareName(enPassant_);
  fen += ' ' + std::to_string(halfmoveClock_) + ' ' + std::to_string(fullmoveNumber_);
  return fen;
}

// Looks outward from the square instead of going through the attacker's pieces: a knight found a
// knight's move away attacks it, and likewise for the other pieces. The square itself may be empty
// or hold a piece of either color.
bool Position::IsAttacked(Square s, Color by) const {
  const AttackTables& t = AttackTables::Get();
  const auto& knights = t.Knight(s);
  const Piece knight = MakePiece(by, PieceType::Knight);
  for (int i = 0; i < knights.count; ++i)
    if (squares_[knights.squares[i]] == knight) return true;

  const Piece pawn = MakePiece(by, PieceType::Pawn);
  // Pawns capture forward, so the attacker stands one rank behind: e4 is attacked by white pawns
  // on d3 and f3, by black ones on d5 and f5.
  const int pawnRank = RankOf(s) + (by == Color::White ? -1 : 1);
  if (pawnRank >= 0 && pawnRank < 8) {
    if (FileOf(s) > 0 && squares_[MakeSquare(FileOf(s) - 1, pawnRank)] == pawn) return true;
    if (FileOf(s) < 7 && squares_[MakeSquare(FileOf(s) + 1, pawnRank)] == pawn) return true;
  }

  const auto& kings = t.King(s);
  const Piece king = MakePiece(by, PieceType::King);
  for (int i = 0; i < kings.count; ++i)
    if (squares_[kings.squares[i]] == king) return true;

  const Piece queen = MakePiece(by, PieceType::Queen);
  for (int d = 0; d < AttackTables::kDirections; ++d) {
    // Relies on the first four directions being the straight ones and the others the diagonals.
    const Piece slider = MakePiece(by, d < 4 ? PieceType::Rook : PieceType::Bishop);
    const auto& ray = t.RayFrom(s, d);
    for (int i = 0; i < ray.count; ++i) {
      const Piece p = squares_[ray.squares[i]];
      if (p == kEmpty) continue;
      if (p == slider || p == queen) return true;
      // The first piece met blocks the ray, whatever it is.
      break;
    }
  }
  return false;
}

// Updates board, rights, counters and key together. The old rights and en-passant file are taken
// out of the key before they change and the new ones put in afterwards; XOR with the same value
// twice cancels, so a skipped half would leave the key wrong for good.
void Position::MakeMove(const Move& move) {
  const HashKeys& keys = Keys();
  const Piece moving = squares_[move.from];
  const Color mover = side_;

  key_ ^= keys.castling[castling_];
  if (enPassant_ != kNoSquare) key_ ^= keys.enPassantFile[FileOf(enPassant_)];
  enPassant_ = kNoSquare;

  ++halfmoveClock_;
  // Captures and pawn moves restart the count.
  if (TypeOf(moving) == PieceType::Pawn || move.IsCapture()) halfmoveClock_ = 0;

  // Here the target square holds the mover's own rook, which the ordinary branch would remove like
  // a captured piece.
  if (chess960_ && move.IsCastle()) {
    CastleChess960(move);
  } else {
    // The captured pawn is not on the target square but one rank behind it: a white pawn reaching
    // e6 (44) removes the one on e5 (36).
    if (move.flags & Move::kEnPassant) Remove(move.to + (mover == Color::White ? -8 : 8));
    // A captured piece must be removed before Put, which overwrites the square without taking the
    // old piece out of the key.
    if (squares_[move.to] != kEmpty) Remove(move.to);
    Remove(move.from);
    Put(move.to, move.promotion == PieceType::None ? moving : MakePiece(mover, move.promotion));
  }

  if (!chess960_ && move.IsCastle()) {
    // The king has already moved; its rook follows. From e1 (4), kingside brings the rook from h1
    // (7) to f1 (5), queenside from a1 (0) to d1 (3).
    const bool kingside = move.to > move.from;
    const Square rookFrom = kingside ? move.from + 3 : move.from - 4;
    const Square rookTo = kingside ? move.from + 1 : move.from - 1;
    const Piece rook = squares_[rookFrom];
    Remove(rookFrom);
    Put(rookTo, rook);
  }
  if (!chess960_) {
    // The target square counts as well, because capturing a rook on its home square ends that
    // right.
    castling_ &= RightsKeptAfterTouching(move.from) & RightsKeptAfterTouching(move.to);
  } else {
    // A right goes with a move of the king or from or onto its rook's square.
    if (TypeOf(moving) == PieceType::King)
      castling_ &= mover == Color::White ? ~(kWhiteKingside | kWhiteQueenside) : ~(kBlackKingside | kBlackQueenside);
    // Entries without a right may match too; clearing a bit that is not set changes nothing.
    for (int i = 0; i < 4; ++i)
      if (castlingRooks_[i] == move.from || castlingRooks_[i] == move.to) castling_ &= ~(1u << i);
  }
  key_ ^= keys.castling[castling_];

  // The middle of the two squares is the one passed over: e2 (12) to e4 (28) gives e3 (20).
  if ((move.flags & Move::kDoublePush) && EnemyPawnBeside(move.to, mover)) SetEnPassant((move.from + move.to) / 2);

  if (mover == Color::Black) ++fullmoveNumber_;
  side_ = Opposite(mover);
  key_ ^= keys.blackToMove;
}

void Position::CastleChess960(const Move& move) {
  // The king lands on the g- or c-file and the rook beside it, on the inner
  // side, whichever squares they left (either may stay where it is).
  const bool kingside = move.to > move.from;
  const Square base = MakeSquare(0, RankOf(move.from));
  const Piece king = squares_[move.from];
  const Piece rook = squares_[move.to];
  // Both leave the board before either is placed, as one may land where the other stood: with the
  // king on f1 and the rook on g1 they trade squares.
  Remove(move.from);
  Remove(move.to);
  Put(base + (kingside ? 6 : 2), king);
  Put(base + (kingside ? 5 : 3), rook);
}

// Expects an empty square, since a piece already there would stay in the key.
void Position::Put(Square s, Piece p) {
  squares_[s] = p;
  key_ ^= Keys().piece[p][s];
  if (TypeOf(p) == PieceType::King) kings_[Index(ColorOf(p))] = s;
}

// Expects an occupied square. The king's square is not reset here; the Put that follows in a king
// move sets it.
void Position::Remove(Square s) {
  key_ ^= Keys().piece[squares_[s]][s];
  squares_[s] = kEmpty;
}

// Expects that no en-passant file is in the key, which MakeMove ensures by clearing the old one
// first.
void Position::SetEnPassant(Square s) {
  enPassant_ = s;
  key_ ^= Keys().enPassantFile[FileOf(s)];
}

bool Position::EnemyPawnBeside(Square to, Color mover) const {
  const Piece enemyPawn = MakePiece(Opposite(mover), PieceType::Pawn);
  // The file tests stop the neighbor from wrapping to another rank: one below a4 (24) is h3 (23).
  return (FileOf(to) > 0 && squares_[to - 1] == enemyPawn) || (FileOf(to) < 7 && squares_[to + 1] == enemyPawn);
}

// Defines what the key consists of; anything added here must also be kept up to date in MakeMove.
void Position::RecomputeKey() {
  const HashKeys& keys = Keys();
  key_ = keys.castling[castling_];
  for (Square s = 0; s < 64; ++s)
    if (squares_[s] != kEmpty) key_ ^= keys.piece[squares_[s]][s];
  if (enPassant_ != kNoSquare) key_ ^= keys.enPassantFile[FileOf(enPassant_)];
  if (side_ == Color::Black) key_ ^= keys.blackToMove;
}

}  // namespace board
