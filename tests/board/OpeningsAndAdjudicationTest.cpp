/*
 * Feeds opening lists, engine scores and command lines to the board as literals and checks what
 * comes out. An OpeningBook keeps usable openings and, separately, problems with their line
 * numbers, so one bad entry does not lose the rest. The adjudicator rows share one loop: it plays
 * a game per row, hands over each mover's score after the move and notes the ply at which an
 * outcome appears. The last tests cover option parsing and the clock with a fixed time per move.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "board/Adjudicator.h"
#include "board/ChessClock.h"
#include "board/CommandLine.h"
#include "board/OpeningBook.h"
#include "board/ShellWords.h"

namespace board {
namespace {

TEST(OpeningBook, ReadsEpdAndFenLinesAndReportsBrokenOnesByLine) {
  std::istringstream in(
      "# a comment\n"
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"
      "\n"
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - hmvc 2; fmvn 3; id \"Two knights\";\n"
      "this is no position\n"
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
      "4k3/8/8/8/8/8/8/4K2R w Kk - 0 1\n"
      "4k3/8/8/8/8/8/8/p3K3 b - - 0 1\n");
  OpeningBook book;
  book.ReadEpd(in);
  ASSERT_EQ(book.Openings().size(), 3u);
  EXPECT_EQ(book.Openings()[0].fen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1")
      << "an en-passant square no pawn can use is dropped";
  // This EPD line has no counters in the usual FEN place; hmvc 2 and fmvn 3 supply them, and the
  // stored FEN ends in "2 3".
  EXPECT_EQ(book.Openings()[1].fen, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  EXPECT_EQ(book.Openings()[2].fen, "") << "the normal start needs no FEN";
  ASSERT_EQ(book.Problems().size(), 3u);
  EXPECT_EQ(book.Problems()[0].line, 5);
  EXPECT_NE(book.Problems()[0].text.find("not a FEN position"), std::string::npos);
  EXPECT_EQ(book.Problems()[1].line, 7);
  EXPECT_NE(book.Problems()[1].text.find("castling right"), std::string::npos);
  EXPECT_EQ(book.Problems()[2].line, 8);
  EXPECT_NE(book.Problems()[2].text.find("pawn stands on the first or last rank (a1)"), std::string::npos);
}

TEST(OpeningBook, CutsPgnGamesToTheirFirstPliesAndSkipsBrokenGames) {
  std::istringstream in(
      "[Event \"a\"]\n[Site \"?\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n\n"
      "[Event \"broken\"]\n\n1. e4 e4 *\n\n"
      "[Event \"from a position\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 40\"]\n\n"
      "40... Kd7 41. e4 *\n"
      "[Event \"short\"]\n1. d4 *\n");
  OpeningBook book;
  // A limit of 3 plies cuts the first game's six to e4 e5 Nf3, while games shorter than that are
  // kept whole.
  book.ReadPgn(in, 3);
  ASSERT_EQ(book.Openings().size(), 3u);
  EXPECT_EQ(book.Openings()[0].MoveText(), "e2e4 e7e5 g1f3");
  EXPECT_EQ(book.Openings()[0].fen, "");
  EXPECT_EQ(book.Openings()[1].fen, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 40");
  EXPECT_EQ(book.Openings()[1].MoveText(), "e8d7 e2e4");
  EXPECT_EQ(book.Openings()[2].MoveText(), "d2d4");
  ASSERT_EQ(book.Problems().size(), 1u);
  EXPECT_EQ(book.Problems()[0].line, 6);
  EXPECT_NE(book.Problems()[0].text.find("e4 is not legal"), std::string::npos);
}

TEST(OpeningBook, MissingFileIsNoBook) {
  OpeningBook book;
  EXPECT_FALSE(book.Load("/no/such/openings.epd", 0));
}

// The rules are given in the order draw move number, draw move count, draw score, win move count,
// win score, maximum moves.
struct AdjudicationCase {
  const char* name;
  AdjudicationRules rules;
  std::vector<std::optional<int>> scores;  // each move's score from its mover's side, white first
  int endsAfterPly;                        // 0: never
  GameOutcome::Result result;
};

TEST(Adjudicator, EndsGamesByTheRules) {
  using R = GameOutcome::Result;
  const std::optional<int> none;
  // Counts are full moves of two plies. With a draw count of 2, the 50 at ply 3 restarts the
  // streak, and plies 4 to 7 complete it. For wins the sign follows the mover: 400 from White and
  // -350 from Black both favour White.
  const AdjudicationCase cases[] = {
      {"DrawAfterMoveNumberOnly", {4, 2, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, R::Draw},
      {"DrawStreakBrokenByABigScore", {0, 2, 10, 0, 0, 0}, {0, 0, 50, 0, 0, 0, 0, 0}, 7, R::Draw},
      {"DrawStreakBrokenByNoScore", {0, 1, 10, 0, 0, 0}, {0, none, 0, 0}, 4, R::Draw},
      {"WhiteWinsWhenBothAgree", {0, 0, 0, 2, 300, 0}, {400, -350, 500, -300}, 4, R::WhiteWins},
      {"BlackWinsWhenBothAgree", {0, 0, 0, 1, 300, 0}, {-300, 900}, 2, R::BlackWins},
      {"NoWinWhenOnlyOneAgrees", {0, 0, 0, 1, 300, 0}, {400, 400, 400, 400}, 0, R::Unfinished},
      {"MateScoresCount",
       {0, 0, 0, 1, 300, 0},
       {Adjudicator::kMateScore - 3, -(Adjudicator::kMateScore - 2)},
       2,
       R::WhiteWins},
      {"MaxMovesWithoutScores", {0, 0, 0, 0, 0, 3}, {none, none, none, none, none, none, none}, 6, R::Draw},
      {"OffByDefault", {}, {0, 0, 0, 0, 0, 0}, 0, R::Unfinished},
  };
  for (const AdjudicationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Adjudicator adjudicator(c.rules);
    GameRecord game;
    int endedAt = 0;
    std::optional<GameOutcome> outcome;
    for (size_t i = 0; i < c.scores.size() && !outcome; ++i) {
      // Read before Play, which passes the turn to the other side. Which move is played does not
      // matter here, only its score.
      const Color mover = game.Current().SideToMove();
      game.Play(game.LegalMoves()[0]);
      outcome = adjudicator.AfterMove(game, mover, c.scores[i]);
      if (outcome) endedAt = game.Plies();
    }
    EXPECT_EQ(endedAt, c.endsAfterPly);
    if (outcome) {
      EXPECT_EQ(outcome->result, c.result);
      EXPECT_EQ(outcome->TerminationText(), "adjudication");
      EXPECT_NE(outcome->reason.find("by adjudication"), std::string::npos);
    }
  }
}

TEST(CommandLine, ReadsStartAdjudicationAndLimits) {
  const BoardOptions o = CommandLine::Parse(ShellWords::Split(
      "/fen='8/8/8/8/8/8/8/K1k5 w - - 0 1' /moves='e2e4 e7e5' /st 0.5 /fnodes 1000 /sdepth 7 /adjDrawMove 40 "
      "/adjDrawCount 8 /adjDrawScore 10 /adjWinCount 4 /adjWinScore 600 /adjMaxMoves 200 /adjWinScore -3"));
  EXPECT_EQ(o.startFen, "8/8/8/8/8/8/8/K1k5 w - - 0 1");
  EXPECT_EQ(o.startMoves, "e2e4 e7e5");
  EXPECT_EQ(o.moveTime, "0.5");
  EXPECT_EQ(o.first.nodes, 1000);
  EXPECT_EQ(o.second.depth, 7);
  EXPECT_EQ(o.adjudication.drawMoveNumber, 40);
  EXPECT_EQ(o.adjudication.drawMoveCount, 8);
  EXPECT_EQ(o.adjudication.drawScore, 10);
  EXPECT_EQ(o.adjudication.winMoveCount, 4);
  EXPECT_EQ(o.adjudication.winScore, 600) << "a negative score is refused";
  EXPECT_EQ(o.adjudication.maxMoves, 200);
  // The refused option is kept together with its value, and the 600 given earlier stands.
  EXPECT_EQ(o.ignored, std::vector<std::string>{"/adjWinScore -3"});
}

TEST(TimeControl, FixedTimePerMove) {
  // A bare number is seconds; with a colon it is minutes and seconds, so 1:30 is 90 seconds.
  EXPECT_EQ(TimeControl::ParseMoveTimeMs("0.5"), 500);
  EXPECT_EQ(TimeControl::ParseMoveTimeMs("1:30"), 90000);
  EXPECT_FALSE(TimeControl::ParseMoveTimeMs("soon"));
  TimeControl tc;
  tc.moveTimeMs = 2500;
  EXPECT_EQ(tc.CecpCommand(), "st 2.5");
  EXPECT_EQ(tc.PgnValue(), "1/2.5");
  ChessClock clock(tc);
  // White uses 2.4 of its 2.5 seconds, yet the clock is back at the full 2.5 afterwards, not at
  // 0.1.
  clock.Charge(Color::White, 2'400'000);
  EXPECT_EQ(clock.RemainingMicros(Color::White), 2'500'000) << "no time is saved for later moves";
  EXPECT_EQ(clock.MovesToGo(Color::White), 0);
}

}  // namespace
}  // namespace board
