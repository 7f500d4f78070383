// Finding games by number and the order of the spooled games, kept as games
// are added, changed, removed and loaded, without a search of the list.
#include "TourneyFixture.h"

using namespace tourney;

class GameLookupTest : public TourneyFixture {
 protected:
  void SetUp() override {
    AddPlayers(2);
    for (int i = 0; i < 6; ++i) tourney.AddGame(1 + i % 2, 2 - i % 2, 1, i + 1);
  }
  Game& Number(int32_t number) { return *tourney.FindGame(number); }
  TempDir dir;
};

TEST_F(GameLookupTest, GamesAreFoundByNumberAfterEveryChangeOfTheList) {
  EXPECT_EQ(tourney.FindGame(4)->SubRound, 4);
  EXPECT_EQ(tourney.FindGame(7), nullptr);
  Printed([&] { tourney.RemoveGame(2); });
  EXPECT_EQ(tourney.FindGame(2), nullptr);
  EXPECT_EQ(tourney.GameIndexOf(4), 2);
  tourney.AddGame(1, 2, 2, 1);
  EXPECT_EQ(tourney.GameIndexOf(7), 5);
  // A list changed behind the tourney's back (as a test or an import does).
  tourney.Games.erase(tourney.Games.begin());
  tourney.Games.push_back(std::make_unique<Game>());
  tourney.Games.back()->Number = 42;
  EXPECT_EQ(tourney.FindGame(1), nullptr);
  EXPECT_EQ(tourney.GameIndexOf(42), 5);
  EXPECT_EQ(tourney.GameIndexOf(3), 0);
  // Numbers a file may hold far from the count, and a number twice: the
  // first game of it is found.
  for (const int32_t number : {2000000000, -5, 3}) {
    tourney.Games.push_back(std::make_unique<Game>());
    tourney.Games.back()->Number = number;
  }
  EXPECT_EQ(tourney.GameIndexOf(2000000000), 6);
  EXPECT_EQ(tourney.GameIndexOf(-5), 7);
  EXPECT_EQ(tourney.GameIndexOf(3), 0);
  EXPECT_EQ(tourney.GameIndexOf(1999999999), -1);
}

TEST_F(GameLookupTest, TheNextSpooledGameComesBySpoolOrderAndPassesOverGamesInPlay) {
  EXPECT_EQ(tourney.FirstSpooledGame(), nullptr);
  Number(5).Spool("g5.PGN", "board", 1);
  Number(2).Spool("g2.PGN", "board", 2);
  Number(3).Spool("g3.PGN", "board", 3);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 5);
  tourney.SetInPlay(5, true);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 2);
  Number(2).Finish(GameResult::DRAW);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 3);
  // Spooled again later: it comes after the others.
  Number(2).Replay();
  Number(2).Spool("g2.PGN", "board", 4);
  Number(3).Unspool();
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 2);
  tourney.SetInPlay(5, false);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 5);
  Printed([&] { tourney.RemoveGame(5); });
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 2);
}

// Released, a game is neither in play nor the picked one: commands may take
// it again. Another game picked meanwhile stays being played.
TEST_F(GameLookupTest, ReleasingAGameFromPlayClearsBothMarksOfItOnly) {
  Number(2).Spool("g2.PGN", "board", 1);
  Number(3).Spool("g3.PGN", "board", 2);
  tourney.SetInPlay(2, true);
  tourney.SetInPlay(3, true);
  tourney.CurrentGame = &Number(2);
  tourney.ReleaseFromPlay(2);
  EXPECT_FALSE(tourney.IsBeingPlayed(Number(2)));
  EXPECT_EQ(tourney.CurrentGame, nullptr);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 2);

  tourney.CurrentGame = &Number(3);
  tourney.ReleaseFromPlay(2);  // twice, or a game never in play: nothing changes
  EXPECT_EQ(tourney.CurrentGame, &Number(3));
  EXPECT_EQ(tourney.InPlayCount(), 1u);
  tourney.SetInPlay(3, false);
  EXPECT_TRUE(tourney.IsBeingPlayed(Number(3))) << "still the game picked last";
  tourney.ReleaseFromPlay(3);
  EXPECT_FALSE(tourney.IsBeingPlayed(Number(3)));
}

TEST_F(GameLookupTest, ReadyGamesAreCountedAsGamesChangeAndAfterALoad) {
  EXPECT_EQ(tourney.ReadyCount(), 0u);
  Number(1).Finish(GameResult::WHITE_WIN);
  Number(2).Finish(GameResult::DRAW);
  Number(2).Finish(GameResult::BLACK_WIN);
  EXPECT_EQ(tourney.ReadyCount(), 2u);
  Number(1).Replay();
  EXPECT_EQ(tourney.ReadyCount(), 1u);
  Number(3).Spool("g3.PGN", "board", 1);
  ASSERT_TRUE(tourney.Save(dir.File("t.ini")));
  Printed([&] { tourney.RemoveGame(2); });
  EXPECT_EQ(tourney.ReadyCount(), 0u);
  ASSERT_TRUE(tourney.Load(dir.File("t.ini")));
  EXPECT_EQ(tourney.ReadyCount(), 1u);
  EXPECT_EQ(tourney.FirstSpooledGame()->Number, 3);
}

TEST_F(GameLookupTest, TheNextGameToSpoolIsTheFirstWaitingGameOfTheLowestRound) {
  tourney.AddGame(1, 2, 0, 1);  // game 7, an earlier round than the others
  EXPECT_EQ(tourney.FirstWaitingGame()->Number, 7);
  Number(7).Spool("g7.PGN", "board", 1);
  EXPECT_EQ(tourney.FirstWaitingGame()->Number, 1);
  Number(1).Finish(GameResult::DRAW);
  Number(2).Spool("g2.PGN", "board", 2);
  EXPECT_EQ(tourney.FirstWaitingGame()->Number, 3);
  Number(7).Unspool();
  EXPECT_EQ(tourney.FirstWaitingGame()->Number, 7);
  Printed([&] { tourney.RemoveAllGames(); });
  EXPECT_EQ(tourney.FirstWaitingGame(), nullptr);
}
