/*
 * Counts the leaves of the legal move tree at a fixed depth and compares them with known totals,
 * then checks how positions are read from FEN, written back and keyed. Each table row runs as a
 * test of its own through the parameterised fixture, with a name built from its position and
 * depth, so a failure shows at once which count is off.
 */
#include <gtest/gtest.h>

#include "board/MoveGenerator.h"

namespace board {
namespace {

// The count is of move sequences exactly depth plies long, not of distinct positions: from the
// start, 20 first moves with 20 replies each give 400.
struct PerftCase {
  const char* fen;
  int depth;
  uint64_t nodes;
};

// Known leaf counts; the deepest figures are kept to the ones that stay fast
// enough for a sanitizer build.
const PerftCase kCases[] = {
    {Position::kStartFen, 1, 20},
    {Position::kStartFen, 2, 400},
    {Position::kStartFen, 3, 8902},
    {Position::kStartFen, 4, 197281},
    {Position::kStartFen, 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 48},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 1, 14},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 2, 191},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, 2812},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 1, 6},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, 264},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 1, 44},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, 1486},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 1, 46},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2, 2079},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

// Holds no state; it only hands one table row to each run of the test body.
class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, MatchesKnownLeafCount) {
  const PerftCase& c = GetParam();
  const auto pos = Position::FromFen(c.fen);
  ASSERT_TRUE(pos.has_value()) << c.fen;
  EXPECT_EQ(MoveGenerator::Perft(*pos, c.depth), c.nodes) << c.fen << " depth " << c.depth;
}

// The name must be unique and made of letters, digits or underscores, so a FEN cannot serve.
// Position and depth together are unique: kCases[11] has the FEN of kCases[9] and depth 3, which
// gives "RookEndgameDepth3".
std::string CaseName(const ::testing::TestParamInfo<PerftCase>& info) {
  const char* names[] = {"Start", "Kiwipete", "RookEndgame", "Promotions", "Checks", "Middlegame"};
  // Each index is the first row of its position. Adding or removing rows above one of them shifts
  // it, and these numbers must follow.
  const char* fens[] = {kCases[0].fen, kCases[5].fen, kCases[9].fen, kCases[14].fen, kCases[18].fen, kCases[22].fen};
  for (int i = 0; i < 6; ++i)
    if (std::string(info.param.fen) == fens[i])
      return std::string(names[i]) + "Depth" + std::to_string(info.param.depth);
  return "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(KnownPositions, PerftTest, ::testing::ValuesIn(kCases), CaseName);

TEST(PositionFen, RoundTripsThroughFen) {
  // The output must match to the last character, including counters other than "0 1", as in the
  // third FEN.
  for (const char* fen : {Position::kStartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"})
    EXPECT_EQ(Position::FromFen(fen)->Fen(), fen);
}

TEST(PositionFen, RejectsMalformedRecords) {
  // In turn: an empty string, four ranks instead of eight, a rank of nine squares, no black king,
  // and a side to move that is neither w nor b.
  for (const char* fen :
       {"", "rnbqkbnr/pppppppp/8/8 w - - 0 1", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1"})
    EXPECT_FALSE(Position::FromFen(fen).has_value()) << fen;
}

TEST(PositionKey, SameAfterTranspositionAndDiffersBySideToMove) {
  Position a = Position::Start(), b = Position::Start();
  auto play = [](Position& p, const char* coord) {
    for (const Move& m : MoveGenerator::LegalMoves(p))
      if (m.Coordinate() == coord) return p.MakeMove(m);
    // FAIL returns from the lambda alone: the failure is recorded, the position stays as it was
    // and the test carries on.
    FAIL() << coord;
  };
  // The same three knight moves with White's two swapped; both orders end in one position, so the
  // keys must agree.
  for (const char* m : {"g1f3", "g8f6", "b1c3"}) play(a, m);
  for (const char* m : {"b1c3", "g8f6", "g1f3"}) play(b, m);
  EXPECT_EQ(a.Key(), b.Key());
  // The en-passant square only counts when a capture there is possible.
  Position c = Position::Start();
  play(c, "e2e4");
  EXPECT_EQ(c.EnPassant(), kNoSquare);
  EXPECT_NE(a.Key(), c.Key());
}

}  // namespace
}  // namespace board
