/*
 * Opens Syzygy endgame tables through the Fathom library and looks positions up in them. Open must
 * succeed before Probe can answer; Probe translates a position into Fathom's bitboards and its
 * answer into a Value. Which tables are open is shared by the whole process, since Fathom keeps a
 * single global set.
 */
#include "board/Tablebase.h"

#include <tbprobe.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace board {

namespace {

// The path last handed to tb_init, so that Open can tell a repeated request from a new one.
std::string openedPath;
bool opened = false;

// Each piece sets two bits, one for its colour and one for its type; square s is bit s.
struct Bitboards {
  uint64_t white = 0, black = 0, kings = 0, queens = 0, rooks = 0, bishops = 0, knights = 0, pawns = 0;
};

Bitboards BitboardsOf(const Position& position) {
  Bitboards b;
  for (Square s = 0; s < 64; ++s) {
    const Piece piece = position.At(s);
    if (piece == kEmpty) continue;
    const uint64_t bit = uint64_t{1} << s;
    (ColorOf(piece) == Color::White ? b.white : b.black) |= bit;
    switch (TypeOf(piece)) {
      case PieceType::King:
        b.kings |= bit;
        break;
      case PieceType::Queen:
        b.queens |= bit;
        break;
      case PieceType::Rook:
        b.rooks |= bit;
        break;
      case PieceType::Bishop:
        b.bishops |= bit;
        break;
      case PieceType::Knight:
        b.knights |= bit;
        break;
      case PieceType::Pawn:
        b.pawns |= bit;
        break;
      case PieceType::None:
        break;
    }
  }
  return b;
}

// One side's pieces as the tables' file names write them: "KRP".
std::string SidePieces(const Position& position, Color side, int& value) {
  // The order of this list sets the order of the letters. The values serve only to find the
  // stronger side in Material; kings count 0, as both sides have one.
  static constexpr struct {
    PieceType type;
    char letter;
    int value;
  } kOrder[] = {{PieceType::King, 'K', 0},   {PieceType::Queen, 'Q', 9},  {PieceType::Rook, 'R', 5},
                {PieceType::Bishop, 'B', 3}, {PieceType::Knight, 'N', 3}, {PieceType::Pawn, 'P', 1}};
  std::string text;
  value = 0;
  // Goes over the board once for each kind, so like pieces stand together whatever their squares.
  for (const auto& kind : kOrder)
    for (Square s = 0; s < 64; ++s)
      if (position.At(s) == MakePiece(side, kind.type)) {
        text += kind.letter;
        value += kind.value;
      }
  return text;
}

}  // namespace

// Returns the largest number of pieces the tables cover, kings included, or nullopt with `problem`
// filled in. `problem` is left alone on success.
std::optional<int> Tablebase::Open(const std::string& path, std::string& problem) {
  // The same path is not opened again while its tables are in use; one that gave no tables is
  // tried anew.
  if (opened && path == openedPath && TB_LARGEST > 0) return static_cast<int>(TB_LARGEST);
  // Fathom takes a missing directory for an empty one; say which it was.
  std::string missing;
  bool anyDirectory = false;
  // Takes the path apart at its colons. For "/a:/b" the pieces start at 0 and 3; the second ends
  // at the size, 5, and start = 6 stops the loop. Empty pieces are passed over.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string dir = path.substr(start, end - start);
    // Receives the error in place of an exception, so a path that cannot be examined just counts
    // as no directory.
    std::error_code error;
    if (std::filesystem::is_directory(dir, error))
      anyDirectory = true;
    else if (!dir.empty())
      missing += (missing.empty() ? "" : ", ") + dir;
    start = end + 1;
  }
  // Opening again frees the tables opened before; without a directory
  // there is nothing to open instead.
  if (anyDirectory) {
    opened = tb_init(path.c_str());
    openedPath = path;
  }
  // tb_init can succeed without finding a single table, so the largest size has to be checked as
  // well.
  if (anyDirectory && opened && TB_LARGEST > 0) return static_cast<int>(TB_LARGEST);
  problem = "no Syzygy tables in '" + path + "'" + (missing.empty() ? "" : " (not a directory: " + missing + ")");
  return std::nullopt;
}

// The value is from the view of the side to move; nullopt means the tables cannot tell.
std::optional<Tablebase::Value> Tablebase::Probe(const Position& position) {
  // Syzygy tables hold no positions with castling rights.
  if (!opened || TB_LARGEST == 0 || position.Castling() != 0) return std::nullopt;
  if (PieceCount(position) > static_cast<int>(TB_LARGEST)) return std::nullopt;
  const Bitboards b = BitboardsOf(position);
  // Fathom takes 0 for "no en passant square". That number is a1, which can never be one.
  const unsigned ep = position.EnPassant() == kNoSquare ? 0 : static_cast<unsigned>(position.EnPassant());
  const bool whiteToMove = position.SideToMove() == Color::White;
  // Right after a capture or a pawn move the WDL tables tell; later on, how
  // far the win is (DTZ) decides whether the fifty-move rule spoils it.
  const unsigned rule50 = static_cast<unsigned>(position.HalfmoveClock());
  // tb_probe_wdl fails unless the halfmove count it is given is 0, so any other count needs the
  // root probe.
  const unsigned result = rule50 == 0 ? tb_probe_wdl(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights,
                                                     b.pawns, 0, 0, ep, whiteToMove)
                                      : tb_probe_root(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops,
                                                      b.knights, b.pawns, rule50, 0, ep, whiteToMove, nullptr);
  if (result == TB_RESULT_FAILED) return std::nullopt;
  // A root result also packs a move and a distance; only its win, draw or loss part is used.
  switch (TB_GET_WDL(result)) {
    case TB_LOSS:
      return Value::Loss;
    case TB_BLESSED_LOSS:
      return Value::BlessedLoss;
    case TB_DRAW:
      return Value::Draw;
    case TB_CURSED_WIN:
      return Value::CursedWin;
    case TB_WIN:
      return Value::Win;
    default:
      return std::nullopt;
  }
}

// Counts kings and pawns too, as TB_LARGEST does.
int Tablebase::PieceCount(const Position& position) {
  int count = 0;
  for (Square s = 0; s < 64; ++s) count += position.At(s) != kEmpty;
  return count;
}

std::string Tablebase::Material(const Position& position) {
  int whiteValue = 0, blackValue = 0;
  const std::string white = SidePieces(position, Color::White, whiteValue);
  const std::string black = SidePieces(position, Color::Black, blackValue);
  // The side worth more comes first: KR against KQ gives "KQvKR", whoever is White. At equal value
  // the side with more pieces leads, so KQ against KRBP, 9 each, gives "KRBPvKQ". If that is equal
  // too, White leads.
  const bool whiteFirst = whiteValue != blackValue ? whiteValue > blackValue : white.size() >= black.size();
  return whiteFirst ? white + "v" + black : black + "v" + white;
}

const char* Tablebase::Name(Value value) {
  switch (value) {
    case Value::Loss:
      return "loss";
    case Value::BlessedLoss:
      return "blessed loss";
    case Value::Draw:
      return "draw";
    case Value::CursedWin:
      return "cursed win";
    case Value::Win:
      return "win";
  }
  // Reached only by a number that is none of the named values.
  return "";
}

}  // namespace board
