/*
 * Checks the text and HTML output of ResultTable for a three-player knockout with a bye, a
 * tie-break and an undecided final. BuildBracket fills the tourney that the fixture owns and
 * returns the open last game, so that a test can finish it and write the table again. Text and
 * Html then render the same state in the two formats.
 */
#include "TableFixture.h"

using namespace tourney;
using namespace tables;

namespace {

using R = ResultTable;

class KnockoutTableTest : public TableFixture {
 protected:
  // Alpha has a bye; Beta beats Gamma after a tie-break pair; the final
  // Alpha - Beta has one game played.
  Game& BuildBracket() {
    // With two sub-rounds per match, the third and fourth Beta - Gamma games count as tie-break
    // games. Black number 0 marks the bye, and both its games count as wins for Alpha. Beta scores
    // 1 + 0 + 0.5 + 1 = 2.5 against 1.5, because the colours change with each game.
    tourney_.Type = TourneyType::KNOCKOUT;
    tourney_.SubRounds = 2;
    AddPlayers({"Alpha", "Beta", "Gamma"});
    AddGame(1, 0, 1, GameResult::WHITE_WIN, true, 1);
    AddGame(1, 0, 1, GameResult::WHITE_WIN, true, 2);
    AddGame(2, 3, 1, GameResult::WHITE_WIN, true, 1);
    AddGame(3, 2, 1, GameResult::WHITE_WIN, true, 2);
    AddGame(2, 3, 1, GameResult::DRAW, true, 3);
    AddGame(3, 2, 1, GameResult::BLACK_WIN, true, 4);
    AddGame(1, 2, 2, GameResult::WHITE_WIN, true, 1);
    return AddUnplayed(2, 1, 2, 2);
  }
};

TEST_F(KnockoutTableTest, TextShowsEachRoundsMatchesScoresAndWhoWentThrough) {
  Game& last = BuildBracket();
  OnlyOptions({&R::Rank, &R::Grid, &R::TotalPoints, &R::Comparison});
  const std::string playing = Text();
  const std::string bracket =
      "\nKnockout bracket\n"
      "Round 1\n"
      "  Alpha - BYE    Alpha goes through (bye)\n"
      "  Beta  - Gamma  2.5 - 1.5 (2 tie-break games)  Beta goes through\n"
      "Round 2 (final)\n"
      "  Alpha - Beta   1.0 - 0.0  playing\n";
  EXPECT_NE(playing.find(bracket), std::string::npos) << playing;
  // No grid and no tie-break columns: the bracket stands for them.
  EXPECT_EQ(playing.substr(0, playing.find('\n')), "Rank|Name |Pts |") << playing;

  // Beta has White in this game, so BLACK_WIN is Alpha's second point of the final. Alpha's total
  // is 4.0: two points from the bye and two from the final.
  last.Result = GameResult::BLACK_WIN;
  last.Status = GameStatus::READY;
  const std::string decided = Text();
  EXPECT_NE(decided.find("  Alpha - Beta   2.0 - 0.0  Alpha wins the knockout\n"), std::string::npos) << decided;
  EXPECT_NE(decided.find("\n  1.|Alpha| 4.0|\n"), std::string::npos) << decided;
  EXPECT_NE(decided.find("\n  2.|Beta | 2.5|\n"), std::string::npos) << decided;
  EXPECT_NE(decided.find("\n  3.|Gamma| 1.5|\n"), std::string::npos) << decided;
}

TEST_F(KnockoutTableTest, HtmlHasABracketTable) {
  BuildBracket();
  const std::string page = Html();
  EXPECT_NE(page.find("<p>Knockout bracket</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("<td>1</td>\n        <td>Beta - Gamma</td>\n        <td>2.5 - 1.5 (2 tie-break games)</td>\n"
                      "        <td>Beta goes through</td>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<td>2 (final)</td>"), std::string::npos) << page;
  // No grid: the name is followed by the points.
  EXPECT_NE(page.find("Beta</p></td>\n        <td><p align=\"center\">"), std::string::npos) << page;
}

}  // namespace
