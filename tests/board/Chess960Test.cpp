// Chess960: the move generator against known leaf counts, castling and its
// notation, X-FEN and Shredder-FEN, the PGN record, and whole games in which
// engines are told the variant or refused for it.
#include <gtest/gtest.h>

#include <set>

#include "BoardRunner.h"
#include "board/GameRecord.h"
#include "board/MoveGenerator.h"
#include "board/PgnWriter.h"

namespace board {
namespace {

Position Chess960(const std::string& fen) {
  std::string problem;
  const std::optional<Position> pos = Position::FromFen(fen, problem, true);
  EXPECT_TRUE(pos.has_value()) << fen << ": " << problem;
  return pos ? *pos : Position::Chess960Start(518);
}

struct Chess960PerftCase {
  const char* fen;
  uint64_t nodes[4];  // depths 1 to 4
};

// Sources: the first two are from the published Chess960 perft list
// (chessprogramming wiki, "Chess960 Perft Results"); the others were made
// for the cases they name. Every figure agrees with Stockfish's
// "go perft" under UCI_Chess960.
const Chess960PerftCase kPerft[] = {
    // Published; castling rooks on f1 and h1 with the king between them.
    {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", {21, 528, 12189, 326672}},
    // Published; promotions onto rooks' squares, castling rights read B and H.
    {"Qr3knr/P1bp1p1p/2pn1q2/4p3/2PP2pB/1p1N1bP1/BP2PP1P/1R3KNR w BHbh - 0 1", {31, 1122, 34613, 1253934}},
    // Both sides castle queenside at once: king e1 to c1, rook b1 to d1.
    {"1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/PP1NPPPP/1R2KBRQ w GBgb - 0 1", {25, 644, 16588, 439965}},
    // Double Chess960: each side its own arrangement (queenside rook a1 next
    // to the king on b1).
    {"bnrkqbrn/pppppppp/8/8/8/8/PPPPPPPP/RKBRNBNQ w DAgc - 0 1", {20, 400, 8898, 196160}},
    // King f1 and rook g1 change places; king and rook b-file queenside.
    {"1r3kr1/8/8/8/8/8/8/1R3KR1 w GBgb - 0 1", {23, 439, 9836, 209468}},
    // The castling rook shields c1 from the rook on a1: no O-O-O.
    {"4k3/8/8/8/8/8/8/rR1K4 w B - 0 1", {7, 84, 1190, 18483}},
    // A rook between king and castling rook blocks; the other side may castle.
    {"r1k4r/8/8/8/8/8/8/R4RK1 w Aha - 0 1", {24, 482, 11233, 248479}},
};

TEST(Chess960, PerftMatchesKnownLeafCounts) {
  for (const Chess960PerftCase& c : kPerft) {
    const Position pos = Chess960(c.fen);
    for (int depth = 1; depth <= 4; ++depth)
      EXPECT_EQ(MoveGenerator::Perft(pos, depth), c.nodes[depth - 1]) << c.fen << " depth " << depth;
  }
}

TEST(Chess960, StartPositionsAreTheNineHundredSixtyNumberedOnes) {
  EXPECT_EQ(Position::Chess960Start(518).Fen(), Position::kStartFen);
  EXPECT_EQ(Position::Chess960Start(0).Fen(), "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1");
  EXPECT_EQ(Position::Chess960Start(959).Fen(), "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w KQkq - 0 1");
  std::set<std::string> seen;
  for (int n = 0; n < 960; ++n) {
    const Position pos = Position::Chess960Start(n);
    ASSERT_TRUE(pos.Chess960());
    // Both castling rights of each side found a rook: the king stands
    // between the rooks. The bishops stand on squares of both colours.
    EXPECT_EQ(pos.Castling(), kWhiteKingside | kWhiteQueenside | kBlackKingside | kBlackQueenside) << n;
    int bishopColours = 0;
    for (Square s = 0; s < 8; ++s)
      if (pos.At(s) == MakePiece(Color::White, PieceType::Bishop)) bishopColours |= 1 << (s % 2);
    EXPECT_EQ(bishopColours, 3) << pos.Fen();
    seen.insert(pos.Fen());
  }
  EXPECT_EQ(seen.size(), 960u);
}

TEST(Chess960, CastlingFieldsReadAndWritten) {
  const struct {
    const char* in;
    const char* xfen;      // castling field as Fen() writes it
    const char* shredder;  // as ShredderFen() writes it
  } cases[] = {
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", "KQkq", "HFhf"},
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9", "KQkq", "HFhf"},
      // An inner rook is named by its file, the outer one by K or Q.
      {"rr2k3/8/8/8/8/8/8/RR2K3 w Bq - 0 1", "Bq", "Ba"},
      {"rr2k3/8/8/8/8/8/8/RR2K3 w Qb - 0 1", "Qb", "Ab"},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "-", "-"},
  };
  for (const auto& c : cases) {
    const Position pos = Chess960(c.in);
    EXPECT_NE(pos.Fen().find(std::string(" ") + c.xfen + " "), std::string::npos) << pos.Fen();
    const std::string shredder = pos.ShredderFen();
    EXPECT_NE(shredder.find(std::string(" ") + c.shredder + " "), std::string::npos) << shredder;
    EXPECT_EQ(Chess960(shredder).Fen(), pos.Fen()) << "Shredder-FEN reads back to the same position";
  }
  for (const char* refused :
       {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "4k3/8/8/8/8/8/8/R3K3 w H - 0 1", "4k3/8/8/8/8/8/4K3/R7 w Q - 0 1"}) {
    std::string problem;
    EXPECT_FALSE(Position::FromFen(refused, problem, true).has_value()) << refused;
    EXPECT_NE(problem.find("castling right"), std::string::npos) << problem;
  }
}

TEST(Chess960, CastlingIsKingTakesRookInCoordinatesAndOOInSan) {
  // King f1, rooks b1 and g1: O-O puts the king on g1 and the rook on f1,
  // whatever squares they start on; here they change places.
  GameRecord game(Chess960("1r2k2r/8/8/8/8/8/8/1R3KR1 w GBhb - 0 1"));
  for (const char* text : {"f1g1", "O-O", "0-0"}) {
    const std::optional<Move> move = game.Find(text);
    ASSERT_TRUE(move.has_value()) << text;
    EXPECT_TRUE(move->IsCastle()) << text;
    EXPECT_EQ(move->Coordinate(), "f1g1");
  }
  game.Play(*game.Find("O-O"));
  EXPECT_EQ(game.SanMoves().back(), "O-O");
  EXPECT_EQ(game.Current().Fen(), "1r2k2r/8/8/8/8/8/8/1R3RK1 b kq - 1 1");
  // Black's queenside castling: king e8 to c8, rook b8 to d8; named by the
  // king's landing square too where no king move goes there.
  const std::optional<Move> long960 = game.Find("e8c8");
  ASSERT_TRUE(long960.has_value());
  EXPECT_EQ(long960->Coordinate(), "e8b8");
  game.Play(*long960);
  EXPECT_EQ(game.SanMoves().back(), "O-O-O");
  EXPECT_EQ(game.Current().Fen(), "2kr3r/8/8/8/8/8/8/1R3RK1 w - - 2 2");

  // In standard chess nothing changes: e1g1 is castling, e1h1 no move.
  GameRecord standard(*Position::FromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
  EXPECT_EQ(standard.Find("O-O")->Coordinate(), "e1g1");
  EXPECT_FALSE(standard.Find("e1h1").has_value());
}

TEST(Chess960, PgnNamesTheVariantAndTheStartEvenForTheNormalArrangement) {
  GameRecord game(Position::Chess960Start(518));
  const std::string pgn = PgnWriter::Format(PgnHeader{}, game, GameOutcome{GameOutcome::Result::Draw, "agreed"});
  EXPECT_NE(pgn.find("[Variant \"Chess960\"]\n[SetUp \"1\"]\n[FEN \"" + std::string(Position::kStartFen) + "\"]"),
            std::string::npos)
      << pgn;
  const std::string standard = PgnWriter::Format(PgnHeader{}, GameRecord(), GameOutcome{});
  EXPECT_EQ(standard.find("Variant"), std::string::npos);
  EXPECT_EQ(standard.find("SetUp"), std::string::npos);
}

// Whole games through the built board.

const std::string kCastleBoth = "1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/PP1NPPPP/1R2KBRQ w GBgb - 0 1";

TEST(Chess960Board, EnginesThatPlayItAreToldAndCastleBothWays) {
  // UCI against CECP: the UCI engine gets UCI_Chess960 and sends e1b1, the
  // CECP one gets "variant fischerandom" and the position, and answers O-O-O.
  for (const bool uciWhite : {true, false}) {
    BoardRunner board;
    const std::string white = BoardRunner::TestEngine(uciWhite ? "uci960 1 e1b1" : "cecp960 1 e1b1");
    const std::string black = BoardRunner::TestEngine(uciWhite ? "cecp960 2 e8b8" : "uci960 2 e8b8");
    const auto run = board.Play("/tc 0:05 /variant fischerandom /fen='" + kCastleBoth + "' /fcp='" + white +
                                "' /scp='" + black + "' " + (uciWhite ? "/fUCI" : "/sUCI") + " /autoflag");
    EXPECT_EQ(run.exitStatus, 0);
    const std::string pgn = BoardRunner::OneLine(run.pgn);
    EXPECT_NE(
        pgn.find("[Variant \"Chess960\"] [SetUp \"1\"] [FEN \"1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/PP1NPPPP/1R2KBRQ w "
                 "KQkq - 0 1\"]"),
        std::string::npos)
        << run.pgn;
    EXPECT_NE(pgn.find("1. O-O-O {"), std::string::npos) << run.pgn;
    EXPECT_NE(pgn.find(" 1... O-O-O {"), std::string::npos) << run.pgn << run.debug;
    EXPECT_NE(run.debug.find("setoption name UCI_Chess960 value true"), std::string::npos) << run.debug;
    EXPECT_NE(run.debug.find("variant fischerandom"), std::string::npos) << run.debug;
    EXPECT_NE(run.debug.find("setboard 1r2kbrq/"), std::string::npos) << run.debug;
    EXPECT_NE(run.debug.find(uciWhite ? "bestmove e1b1"
                                      : "position fen 1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/"
                                        "PP1NPPPP/1R2KBRQ w KQkq - 0 1 moves e1b1"),
              std::string::npos)
        << run.debug;
  }
}

TEST(Chess960Board, EnginesThatDoNotAnnounceItAreRefusedWithTheReason) {
  const struct {
    std::string first, second, flags, reason;
  } cases[] = {
      {"uci", "cecp960", "/fUCI", "White's engine does not play Chess960 (it lists no UCI_Chess960 option)"},
      {"uci960", "cecp", "/fUCI", "Black's engine does not play Chess960 (its variants feature lacks fischerandom)"},
  };
  for (const auto& c : cases) {
    BoardRunner board;
    const auto run = board.Play("/tc 0:05 /variant fischerandom /fcp='" + BoardRunner::TestEngine(c.first) +
                                "' /scp='" + BoardRunner::TestEngine(c.second) + "' " + c.flags + " /autoflag");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(BoardRunner::OneLine(run.pgn).find(c.reason), std::string::npos) << run.pgn;
    EXPECT_NE(run.debug.find(c.reason), std::string::npos) << run.debug;
  }
}

// The path of an installed program (Debian puts some in /usr/games), or "".
std::string Installed(const std::string& program) {
  const std::string games = "/usr/games/" + program;
  if (std::system(("test -x " + games).c_str()) == 0) return games;
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0 ? program : "";
}

TEST(Chess960Board, StockfishPlaysAChess960GameAndFairymaxIsRefused) {
  if (Installed("stockfish").empty() || Installed("fairymax").empty())
    GTEST_SKIP() << "stockfish or fairymax not installed";
  BoardRunner board;
  // Position 0 (BBQNNRKR), a short game.
  const auto run = board.Play(
      "/tc 0:02 /variant fischerandom /fen='bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1' "
      "/fcp=stockfish /scp=stockfish /fUCI /sUCI /adjMaxMoves 20 /autoflag");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.pgn.find("[Variant \"Chess960\"]"), std::string::npos) << run.pgn;
  EXPECT_EQ(run.debug.find("Illegal"), std::string::npos) << run.debug;
  EXPECT_EQ(run.pgn.find("failed"), std::string::npos) << run.pgn;
  EXPECT_NE(run.pgn.find(" 10. "), std::string::npos) << run.pgn;

  BoardRunner refused;
  const auto refusal = refused.Play("/tc 0:02 /variant fischerandom /fcp=stockfish /fUCI /scp=fairymax /autoflag");
  EXPECT_NE(BoardRunner::OneLine(refusal.pgn).find("Black's engine does not play Chess960"), std::string::npos)
      << refusal.pgn;
  EXPECT_NE(refusal.pgn.find("[Result \"1-0\"]"), std::string::npos) << refusal.pgn;
}

}  // namespace
}  // namespace board
