#include "TourneyFixture.h"
#include "tourney/GameCommand.h"

using namespace tourney;

// Whatever is cut out and shared, a game's command line reads back as given.
TEST(GameCommandTest, TextReadsBackAsGiven) {
  struct Case {
    const char* text;
    const char* own;
  };
  const Case cases[] = {
      {"@board /sgf=g7.PGN /tc 0:10", "g7.PGN"},
      {"@board /sgf=g7.PGN /pgn=g7.PGN", "g7.PGN"},  // cut where it first appears
      {"@board /tc 0:10", "g7.PGN"},                 // not in the line
      {"@board /sgf=g7.PGN", ""},
      {"@board \x01 /sgf=g7.PGN", "g7.PGN"},  // holds the marker itself
      {"", "g7.PGN"},
  };
  GameCommandPool pool;
  for (const Case& c : cases) {
    EXPECT_EQ(GameCommand::Of(c.text, c.own).Text(), c.text) << c.text;
    EXPECT_EQ(pool.Keep(c.text, c.own).Text(), c.text) << c.text;
  }
}

TEST(GameCommandTest, GamesAlikeShareOneLineAndUnusedLinesGo) {
  GameCommandPool pool;
  std::vector<GameCommand> kept;
  for (int n = 1; n <= 1000; ++n) {
    const std::string own = "g" + std::to_string(n) + ".PGN";
    kept.push_back(pool.Keep("@board /sgf=" + own + (n % 2 == 0 ? " /fcp=a /scp=b" : " /fcp=b /scp=a"), own));
  }
  EXPECT_EQ(pool.Size(), 2u);
  EXPECT_EQ(kept[41].Text(), "@board /sgf=g42.PGN /fcp=a /scp=b");
  // Lines of the operator's own that no game holds any more do not pile up.
  for (int n = 0; n < 1000; ++n) pool.Keep("board " + std::to_string(n), "");
  EXPECT_LT(pool.Size(), 200u);
}

class GameCommandFileTest : public TourneyFixture {};

// A loaded tourney shares its command lines as a spooled one does.
TEST_F(GameCommandFileTest, LoadedGamesShareTheirLines) {
  AddPlayers(2);
  tourney.SubRounds = 50;
  tourney.CreateRRGames();
  for (auto& game : tourney.Games) {
    const std::string own = "g" + std::to_string(game->Number) + ".PGN";
    game->Spool(own, "@board /sgf=" + own + " /fcp=" + game->WhiteName, game->Number);
  }
  EXPECT_EQ(tourney.Commands().Size(), 2u);
  TempDir dir;
  ASSERT_TRUE(tourney.Save(dir.File("t.ini")));
  ASSERT_TRUE(tourney.Load(dir.File("t.ini")));
  EXPECT_EQ(tourney.Commands().Size(), 2u);
  EXPECT_EQ(tourney.Games[9]->CmdLine(), "@board /sgf=g10.PGN /fcp=" + tourney.Games[9]->WhiteName);
  // Finished games forget their file's name but keep the line that holds it.
  for (auto& game : tourney.Games) {
    game->Finish(GameResult::DRAW);
    game->ForgetPgnFile();
  }
  ASSERT_TRUE(tourney.Save(dir.File("t.ini")));
  ASSERT_TRUE(tourney.Load(dir.File("t.ini")));
  EXPECT_EQ(tourney.Commands().Size(), 2u);
  EXPECT_EQ(tourney.Games[9]->CmdLine(), "@board /sgf=g10.PGN /fcp=" + tourney.Games[9]->WhiteName);
}
