/*
 * Compares whole text tables, character by character, for round robin, Swiss and gauntlet
 * tourneys. Each test sets the type, adds players and games with known results, chooses the
 * columns and lets the fixture's Text write and read back the table. Some write it twice with one
 * switch changed between, to show what that switch alone does. Writing also changes state: it can
 * adjust Rounds, Sort and Comparison, so the order of the calls matters.
 */
#include "TableFixture.h"

using namespace tourney;
using namespace tables;

namespace {

using R = ResultTable;

class TextTableTest : public TableFixture {};

// Beta (1), Alpha (2), Gamma (3); Alpha wins both its games, Beta - Gamma unplayed.
TEST_F(TextTableTest, RoundRobinInRankOrder) {
  // Alpha's two wins put it first, and the grid columns follow the same ranking. Beta and Gamma
  // have equal scores and share rank 2; their unplayed game leaves a blank cell. The round count
  // becomes 3 without a console message.
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"Beta", "Alpha", "Gamma"});
  AddGame(2, 1, 1, GameResult::WHITE_WIN);
  AddGame(3, 2, 2, GameResult::BLACK_WIN);
  AddUnplayed(1, 3, 3);
  OnlyOptions({&R::Rank, &R::Number, &R::Grid, &R::TotalPoints, &R::Sort});

  EXPECT_EQ(Text(),
            "Rank|No  |Name |1|2|3|Pts |\n"
            "----|----|-----|-|-|-|----|\n"
            "  1.|  2.|Alpha|X|1|1| 2.0|\n"
            "  2.|  1.|Beta |0|X| | 0.0|\n"
            "  2.|  3.|Gamma|0| |X| 0.0|\n");
  EXPECT_EQ(console_, "");
  EXPECT_EQ(tourney_.Rounds, 3);
}

TEST_F(TextTableTest, EveryColumnWithUncertainMarksAndBar) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"A", "B", "C", "D"});
  // A beats everybody (3 points), B - C unknown, C - D draw, B - D unplayed.
  AddGame(1, 2, 1, GameResult::WHITE_WIN);
  AddGame(3, 1, 1, GameResult::BLACK_WIN);
  AddGame(1, 4, 2, GameResult::WHITE_WIN);
  AddGame(2, 3, 2, GameResult::UNKNOWN);
  AddGame(3, 4, 3, GameResult::DRAW);
  AddUnplayed(2, 4, 3);
  // The B - D game is still open, so with AutoSort the rows would fall back to number order.
  table_.AutoSort = false;

  // The B - C game with an unknown result puts a star in its cells and before the totals of both
  // players, and it counts as played: C has 0.5 / 3. S-B adds up the scores of beaten opponents
  // and half of those drawn with: A gets 0 + 0.5 + 0.5 = 1.00, C gets half of 0.5 = 0.25. In the
  // bar, # is a full point and the backslash a half. C and D share rank 2, so B is fourth.
  EXPECT_EQ(Text(),
            "Rank|No  |Name|1|2|3|4|Pts     |S-B  |\n"
            "----|----|----|-|-|-|-|--------|-----|\n"
            "  1.|  1.|A   |X|1|1|1| 3.0 / 3| 1.00||### \n"
            "  2.|  3.|C   |0|X|=|*|*0.5 / 3|*0.25||\\ \n"
            "  2.|  4.|D   |0|=|X| | 0.5 / 2| 0.25||\\ \n"
            "  4.|  2.|B   |0|*| |X|*0.0 / 2|*0.00|| \n");
}

TEST_F(TextTableTest, NumberOrderWidthsAndLongName) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  AddPlayers({"Abc", "Twenty-five-characters-xy"});
  AddUnplayed(1, 2, 1);
  OnlyOptions({&R::Number, &R::TotalPoints});

  // Nobody has points: the points column is four wide; the name column is
  // capped at 20 and the longer name is written whole.
  EXPECT_EQ(Text(),
            "No  |Name                |Pts |\n"
            "----|--------------------|----|\n"
            "  1.|Abc                 | 0.0|\n"
            "  2.|Twenty-five-characters-xy| 0.0|\n");
  EXPECT_EQ(tourney_.MaxNameLength, 20);
}

TEST_F(TextTableTest, RoundRobinSubRoundSignsAndPoints) {
  tourney_.Type = TourneyType::ROUND_ROBIN;
  tourney_.SubRounds = 2;
  AddPlayers({"One", "Two"});
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 1);
  AddGame(2, 1, 1, GameResult::DRAW, true, 2);
  OnlyOptions({&R::Grid});

  // Each cell has one sign per sub-round, in order: One won and then drew, which gives 1=. The
  // diagonal is as wide as the other cells. With GridPoints the signs become their sum, 1 + 0.5 =
  // 1.5.
  EXPECT_EQ(Text(),
            "Name| 1| 2|\n"
            "----|--|--|\n"
            "One |XX|1=|\n"
            "Two |0=|XX|\n");

  table_.GridPoints = true;  // cells of digits(2) + 6 = 7
  EXPECT_EQ(Text(),
            "Name|      1|      2|\n"
            "----|-------|-------|\n"
            "One |XXXXXXX|    1.5|\n"
            "Two |    0.5|XXXXXXX|\n");
}

TEST_F(TextTableTest, SwissOpponentsFollowTheRanking) {
  tourney_.Type = TourneyType::SWISS;
  tourney_.Rounds = 1;
  AddPlayers({"P1", "P2", "P3", "P4"});
  AddGame(1, 2, 1, GameResult::BLACK_WIN);
  AddGame(3, 4, 1, GameResult::DRAW);
  OnlyOptions({&R::Number, &R::Grid, &R::Sort, &R::Comparison});

  // Rounds 1 is below the minimum for four players (2 to the power 2).
  const std::string sorted = Text();
  EXPECT_EQ(console_, "Number of rounds adjusted to 2 (minimum).\n");
  // A cell holds the result sign, the colour and the opponent's row in the sorted table. P2 beat
  // P1, who is in row 4, hence +B04. Buch is the sum of the opponents' points, so P1 gets 1.0 from
  // its loss to P2. The second round has no games and its column stays empty.
  EXPECT_EQ(sorted,
            "No  |Name|   1|   2|Buch |S-B  |\n"
            "----|----|----|----|-----|-----|\n"
            "  2.|P2  |+B04|    |  0.0| 0.00|\n"
            "  3.|P3  |=W03|    |  0.5| 0.25|\n"
            "  4.|P4  |=B02|    |  0.5| 0.25|\n"
            "  1.|P1  |-W01|    |  1.0| 0.00|\n");

  // Without sorting, the rows and the numbers in the cells both follow the player numbers, so P2
  // now shows +B01.
  table_.Sort = false;
  EXPECT_EQ(Text(),
            "No  |Name|   1|   2|Buch |S-B  |\n"
            "----|----|----|----|-----|-----|\n"
            "  1.|P1  |-W02|    |  1.0| 0.00|\n"
            "  2.|P2  |+B01|    |  0.0| 0.00|\n"
            "  3.|P3  |=W04|    |  0.5| 0.25|\n"
            "  4.|P4  |=B03|    |  0.5| 0.25|\n");
}

TEST_F(TextTableTest, SwissSubRoundCells) {
  tourney_.Type = TourneyType::SWISS;
  tourney_.SubRounds = 2;
  tourney_.Rounds = 1;
  AddPlayers({"P1", "P2"});
  AddGame(1, 2, 1, GameResult::WHITE_WIN, true, 1);
  AddGame(2, 1, 1, GameResult::UNFINISHED, true, 2);
  OnlyOptions({&R::Grid, &R::TotalPoints});

  // The opponent's number comes first, then one sign per sub-round. The unfinished game adds no
  // points to either side, but its star also marks the totals as uncertain.
  EXPECT_EQ(Text(),
            "Name|    1|Pts |\n"
            "----|-----|----|\n"
            "P1  |02 1*|*1.0|\n"
            "P2  |01 0*|*0.0|\n");

  // GridPoints replaces the signs with the points of the pairing, and the star moves in front of
  // them.
  table_.GridPoints = true;
  EXPECT_EQ(Text(),
            "Name|      1|Pts |\n"
            "----|-------|----|\n"
            "P1  |02 *1.0|*1.0|\n"
            "P2  |01 *0.0|*0.0|\n");
}

// AutoSort with a game still to play: rows in number order.
TEST_F(TextTableTest, GauntletLeavesOutTheGauntletPlayer) {
  tourney_.Type = TourneyType::GAUNTLET;
  tourney_.Rounds = 2;
  tourney_.GauntletPlayer = 1;
  AddPlayers({"Hero", "Foe", "Rival"});
  AddGame(1, 2, 1, GameResult::WHITE_WIN);
  AddGame(2, 1, 2, GameResult::DRAW);
  AddGame(1, 3, 1, GameResult::BLACK_WIN);
  AddUnplayed(3, 1, 2);

  // Hero has no row and appears only in the heading, with 1 + 0.5 + 0 = 1.5 points from three
  // games. The grid shows each opponent's results against Hero, so Foe has 0= and 25%. The ranks
  // still follow the scores, although the rows do not.
  EXPECT_EQ(Text(),
            "Hero playing 2 games against each other engine. Score: 1.5 / 3 (50%)\n\n"
            "Rank|No  |Name |  |Pts           |\n"
            "----|----|-----|--|--------------|\n"
            "  2.|  2.|Foe  |0=|  0.5 / 2  25%||\\ \n"
            "  1.|  3.|Rival|1*|  1.0 / 1 100%||# \n");
  // Comparison is on by default; writing a gauntlet table switches it off in the table itself.
  EXPECT_FALSE(table_.Comparison);
}

}  // namespace
