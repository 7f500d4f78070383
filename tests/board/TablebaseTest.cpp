// Tablebase adjudication: the Syzygy tables' verdict on known endgames, the
// fifty-move rule as the tables count it, and tables that are not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/Adjudicator.h"
#include "board/CommandLine.h"
#include "board/ShellWords.h"
#include "board/Tablebase.h"

using namespace board;

namespace {

// The directory is fixed when the tests are built.
const std::string kTables = QUORVIX_SYZYGY_DIR;

class TablebaseTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture. Skipping or failing here keeps the test body from
  // running, so without tables these tests are skipped, not failed.
  void SetUp() override {
    if (!std::filesystem::is_directory(kTables)) GTEST_SKIP() << "no Syzygy tables for tests in " << kTables;
    std::string problem;
    ASSERT_EQ(Tablebase::Open(kTables, problem), 4) << problem;
  }

  // The number is the most pieces, kings included, that a position may have to be looked up; 0
  // turns the tables off.
  static TablebaseRules Rules(int pieces) { return {kTables, pieces}; }
};

struct Known {
  const char* fen;
  int pieces;           // SyzygyPieces
  const char* result;   // "" when the game goes on
  const char* verdict;  // in the reason
};

// The verdict is worded for the side to move, so the same White win reads "win for White" or "loss
// for Black". The material name puts the stronger side first whatever its colour: in the third row
// White has the bare king, yet it is KRvK.
TEST_F(TablebaseTest, EndsTheGameWithTheTablesResult) {
  const Known cases[] = {
      {"8/8/8/4k3/8/8/8/KQ6 w - - 0 80", 3, "1-0", "White wins by adjudication: tablebase win for White (KQvK)"},
      {"8/8/8/4k3/8/8/8/KQ6 b - - 0 80", 5, "1-0", "tablebase loss for Black (KQvK)"},
      {"8/8/8/4k3/8/8/2r5/K7 w - - 0 1", 3, "0-1", "Black wins by adjudication: tablebase loss for White (KRvK)"},
      {"8/8/3b4/4k3/8/8/8/K6R w - - 0 1", 4, "1/2-1/2", "Draw by adjudication: tablebase draw (KRvKB)"},
      {"8/8/8/4k3/8/3n4/8/K7 w - - 0 1", 3, "1/2-1/2", "tablebase draw (KNvK)"},
      // The win is 17 plies from the next capture or pawn move (DTZ): with
      // 83 plies on the fifty-move counter it comes in time, with 84 not.
      {"8/8/8/4k3/8/8/8/KQ6 w - - 83 80", 3, "1-0", "tablebase win for White (KQvK)"},
      {"8/8/8/4k3/8/8/8/KQ6 w - - 84 80", 3, "1/2-1/2",
       "Draw by adjudication: tablebase cursed win for White (KQvK), drawn by the fifty-move rule"},
      {"8/8/8/4k3/8/8/8/KQ6 b - - 99 80", 3, "1/2-1/2", "tablebase blessed loss for Black (KQvK)"},
      // Not probed: too many pieces, castling rights, or off.
      {"8/8/8/4k3/8/8/2r5/KQ6 w - - 0 1", 3, "", ""},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 3, "", ""},
      {"8/8/8/4k3/8/8/8/KQ6 w - - 0 80", 0, "", ""},
  };
  for (const Known& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " pieces " + std::to_string(c.pieces));
    // The empty first argument leaves score adjudication off, so an outcome can only come from the
    // tables.
    Adjudicator adjudicator({}, Rules(c.pieces));
    const std::optional<GameOutcome> outcome = adjudicator.AtStart(GameRecord(*Position::FromFen(c.fen)));
    // A table that is missing leaves a note. No notes therefore shows that the last three rows
    // were not looked up at all, rather than looked up in vain.
    EXPECT_TRUE(adjudicator.TakeNotes().empty());
    if (std::string(c.result).empty()) {
      EXPECT_FALSE(outcome.has_value()) << outcome->reason;
      continue;
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->ResultText(), c.result);
    EXPECT_EQ(outcome->TerminationText(), "adjudication");
    // A substring is enough, as some rows give only the part of the reason that matters to them.
    EXPECT_NE(outcome->reason.find(c.verdict), std::string::npos) << outcome->reason;
  }
}

TEST_F(TablebaseTest, ACaptureIntoATableEndsTheGameAfterTheMove) {
  Adjudicator adjudicator({}, Rules(3));
  GameRecord game(*Position::FromFen("8/8/8/4k3/8/8/1r6/KQ6 w - - 30 60"));
  EXPECT_FALSE(adjudicator.AtStart(game).has_value()) << "four pieces are more than asked for";
  // Taking the rook leaves three pieces, which is within the limit, and sets the fifty-move
  // counter back from 30 to 0.
  game.Play(*game.Find("Qxb2+"));
  // No score is passed: the table's verdict does not depend on what the engine reports.
  const std::optional<GameOutcome> outcome = adjudicator.AfterMove(game, Color::White, std::nullopt);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->ResultText(), "1-0");
  // Black is to move after the capture, so White's win is told as Black's loss.
  EXPECT_EQ(outcome->reason, "White wins by adjudication: tablebase loss for Black (KQvK)");
}

TEST_F(TablebaseTest, AMissingTableIsNotedOnceAndTheGameGoesOn) {
  // KPvKP is not among the test tables.
  Adjudicator adjudicator({}, Rules(4));
  GameRecord game(*Position::FromFen("8/4p3/8/4k3/8/8/4P3/K7 w - - 0 1"));
  EXPECT_FALSE(adjudicator.AtStart(game).has_value());
  // Taking the notes also empties the list, so the check at the end sees only what came later.
  const std::vector<std::string> notes = adjudicator.TakeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("no tablebase answers for KPvKP"), std::string::npos) << notes[0];
  // These king moves capture nothing, so the material stays KPvKP and the same table is wanted
  // after each of them.
  for (const char* move : {"Kb1", "Kd6", "Kc1"}) {
    const Color mover = game.Current().SideToMove();
    game.Play(*game.Find(move));
    EXPECT_FALSE(adjudicator.AfterMove(game, mover, std::nullopt).has_value());
  }
  EXPECT_TRUE(adjudicator.TakeNotes().empty()) << "said once";
}

TEST_F(TablebaseTest, APathWithoutTablesSaysSo) {
  std::string problem;
  EXPECT_FALSE(Tablebase::Open("/no/such/tables", problem).has_value());
  EXPECT_EQ(problem, "no Syzygy tables in '/no/such/tables' (not a directory: /no/such/tables)");
  // Cleared so that the next checks read only the new message. The temporary directory exists but
  // holds no tables, so the text must not call it no directory.
  problem.clear();
  EXPECT_FALSE(Tablebase::Open(std::filesystem::temp_directory_path().string(), problem).has_value());
  EXPECT_NE(problem.find("no Syzygy tables in"), std::string::npos);
  EXPECT_EQ(problem.find("not a directory"), std::string::npos) << problem;
  // A colon separates directories, and the missing first one does not spoil the list.
  EXPECT_EQ(Tablebase::Open("/no/such/tables:" + kTables, problem), 4) << "any directory of the list may hold them";
}

// Needs no table files, so it stands outside the fixture and runs even where the others are
// skipped.
TEST(TablebaseOptions, ComeFromTheCommandLine) {
  const BoardOptions o =
      CommandLine::Parse(ShellWords::Split("/syzygyPath='/data/syzygy 6:/more' /syzygyPieces 5 /syzygyPieces=-1"));
  EXPECT_EQ(o.tablebases.path, "/data/syzygy 6:/more");
  EXPECT_EQ(o.tablebases.pieces, 5);
  EXPECT_FALSE(o.adjudication.Any()) << "score adjudication stays off";
  // The refused option is listed as it was written, with its equals sign, and the earlier 5 stays
  // in force.
  EXPECT_EQ(o.ignored, std::vector<std::string>{"/syzygyPieces=-1"});
}

}  // namespace
