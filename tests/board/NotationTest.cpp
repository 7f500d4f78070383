/*
 * Checks move notation in both directions against the legal moves of a position. A FEN becomes a
 * Position, MoveGenerator lists its legal moves, and MoveNotation writes or reads a move with that
 * list at hand. The first table writes SAN and reads it back; the second covers looser spellings
 * and texts that must be refused.
 */
#include <gtest/gtest.h>

#include "board/MoveGenerator.h"
#include "board/MoveNotation.h"

namespace board {
namespace {

// Gives nothing when no legal move has these coordinates, so a wrong table row fails at the
// caller's ASSERT_TRUE. A promotion carries its piece as a fifth letter, as in a7b8q.
std::optional<Move> ByCoordinate(const MoveList& legal, const std::string& coord) {
  for (const Move& m : legal)
    if (m.Coordinate() == coord) return m;
  return std::nullopt;
}

struct SanCase {
  const char* fen;
  const char* coordinate;
  const char* san;
};

// Each case covers one rule of SAN writing.
const SanCase kSanCases[] = {
    {Position::kStartFen, "g1f3", "Nf3"},
    {Position::kStartFen, "e2e4", "e4"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"4k3/3ppp2/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8#"},
    {"6k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "h1h8", "Rh8+"},
    {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "a1d1", "Rad1"},     // by file
    {"4k3/8/8/8/R7/8/8/R5K1 w - - 0 1", "a1a2", "R1a2"},     // by rank
    {"4k3/8/8/8/8/Q7/8/Q1Q3K1 w - - 0 1", "a1b2", "Qa1b2"},  // by both
    {"4k3/8/8/8/8/8/1N3N2/6K1 w - - 0 1", "b2d3", "Nbd3"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},  // en passant
    {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", "axb8=Q+"},
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8=N"},
    {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4", "Qh4#"},
};

TEST(MoveNotation, WritesStandardAlgebraicNotation) {
  for (const SanCase& c : kSanCases) {
    // Dereferenced unchecked, so each FEN in the table must be valid.
    const Position pos = *Position::FromFen(c.fen);
    const MoveList legal = MoveGenerator::LegalMoves(pos);
    const auto move = ByCoordinate(legal, c.coordinate);
    ASSERT_TRUE(move) << c.fen << " " << c.coordinate;
    // The other legal moves decide how much of the origin is written. For Qa1b2, the queen on a3
    // shares the file and the one on c1 shares the rank, and both reach b2, so file and rank are
    // both needed.
    EXPECT_EQ(MoveNotation::ToSan(pos, legal, *move), c.san) << c.fen;
    // What we write, we read back.
    const auto parsed = MoveNotation::Parse(pos, legal, c.san);
    ASSERT_TRUE(parsed) << c.san;
    EXPECT_TRUE(parsed->SameAs(*move)) << c.san;
  }
}

struct ParseCase {
  const char* fen;
  const char* text;
  const char* coordinate;  // "" when the text must be refused
};

// Reading is more lenient than writing: a needless origin (Ng1f3), a check sign where there is no
// check (Nf3+!?), zeros for castling and a missing equals sign (a8Q) all pass. A text that fits no
// legal move, or more than one, is refused: Nd3 fits both knights, and a7a8 leaves the piece open.
const ParseCase kParseCases[] = {
    {Position::kStartFen, "e2e4", "e2e4"},
    {Position::kStartFen, "e2-e4", "e2e4"},
    {Position::kStartFen, "Nf3", "g1f3"},
    {Position::kStartFen, "Ng1f3", "g1f3"},
    {Position::kStartFen, "Nf3+!?", "g1f3"},
    {Position::kStartFen, "e5", ""},
    {Position::kStartFen, "e2e5", ""},
    {Position::kStartFen, "Ke2", ""},
    {Position::kStartFen, "hello", ""},
    {Position::kStartFen, "(none)", ""},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", "e1c1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", ""},
    {"4k3/8/8/8/8/8/1N3N2/6K1 w - - 0 1", "Nd3", ""},  // ambiguous
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a7a8q"},
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q", "a7a8q"},
    {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", ""},  // promotion piece missing
    {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "bxa1=R+", "b2a1r"},
};

TEST(MoveNotation, ReadsCoordinatesAndSan) {
  for (const ParseCase& c : kParseCases) {
    const Position pos = *Position::FromFen(c.fen);
    const MoveList legal = MoveGenerator::LegalMoves(pos);
    const auto move = MoveNotation::Parse(pos, legal, c.text);
    // A refused text is turned into "", so one comparison serves both kinds of row.
    EXPECT_EQ(move ? move->Coordinate() : "", c.coordinate) << c.fen << " " << c.text;
  }
}

}  // namespace
}  // namespace board
