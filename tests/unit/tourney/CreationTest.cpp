/*
 * Checks how round robin and gauntlet games are created: who meets whom, in which round, with
 * which colours and under which game numbers. The plain schedule from RoundRobinTable is tested
 * first, without a tourney. The other tests add players, set Type, Rounds or SubRounds, create the
 * games and look at the order in Games, which the expected results depend on. The console messages
 * are checked as well, since they tell the user why nothing was created or what was changed.
 */
#include "TourneyFixture.h"

#include <set>

using namespace tourney;

using CreationTest = TourneyFixture;

namespace {

// The comparison operator lets whole schedules be compared as vectors; TableOf copies the pairings
// into this type.
struct Pairing {
  int32_t round, white, black;
  bool operator==(const Pairing&) const = default;
};

std::vector<Pairing> TableOf(int32_t n) {
  std::vector<Pairing> pairings;
  for (const RoundRobinPairing& p : RoundRobinTable(n)) pairings.push_back({p.round, p.white, p.black});
  return pairings;
}

}  // namespace

TEST(RoundRobinTableTest, FixedScheduleForSmallTourneys) {
  EXPECT_TRUE(TableOf(0).empty());
  EXPECT_TRUE(TableOf(1).empty());
  EXPECT_EQ(TableOf(2), (std::vector<Pairing>{{1, 1, 2}}));
  // Each entry is round, white, black, and the list is not ordered by round. With three players,
  // one sits out in each round. The schedule for four begins with the same three pairings and then
  // adds the games of player 4.
  EXPECT_EQ(TableOf(3), (std::vector<Pairing>{{2, 1, 2}, {3, 3, 1}, {1, 2, 3}}));
  EXPECT_EQ(TableOf(4), (std::vector<Pairing>{{2, 1, 2}, {3, 3, 1}, {1, 2, 3}, {1, 1, 4}, {3, 2, 4}, {2, 4, 3}}));
}

TEST(RoundRobinTableTest, EveryRoundHoldsEveryPlayerOnce) {
  for (int32_t n : {5, 6, 9, 10, 16}) {
    // An odd number of players needs one round more than an even one, because somebody has to sit
    // out each time: 5 rounds for five players and also for six.
    const int32_t rounds = n % 2 == 1 ? n : n - 1;
    std::vector<std::vector<int>> seen(rounds + 1, std::vector<int>(n + 2, 0));
    std::set<std::pair<int, int>> pairs;
    for (const RoundRobinPairing& p : RoundRobinTable(n)) {
      ASSERT_GE(p.round, 1);
      ASSERT_LE(p.round, rounds);
      ++seen[p.round][p.white];
      ++seen[p.round][p.black];
      // Ordering the two numbers makes a pairing count as the same whatever the colours, so five
      // players must give 5 * 4 / 2 = 10 different pairs.
      pairs.insert({std::min(p.white, p.black), std::max(p.white, p.black)});
    }
    EXPECT_EQ(pairs.size(), static_cast<size_t>(n * (n - 1) / 2)) << n;
    for (int32_t r = 1; r <= rounds; ++r) {
      // At most one game per round, not exactly one, as the player who sits out has none.
      for (int32_t player = 1; player <= n; ++player) EXPECT_LE(seen[r][player], 1) << n;
    }
  }
}

TEST_F(CreationTest, RoundRobinWithSubroundsReversesColours) {
  AddPlayers(5);
  tourney.SubRounds = 2;
  const std::string printed = Printed([&] { tourney.CreateRRGames(); });
  EXPECT_EQ(printed.rfind("Creating Round Robin games...\n", 0), 0u);
  EXPECT_NE(printed.find("ready.\n"), std::string::npos);
  EXPECT_EQ(tourney.Rounds, 5);
  ASSERT_EQ(tourney.Games.size(), 20u);
  // Five players make 10 pairs and two sub-rounds make 20 games. The two games of a pair are
  // stored next to each other, so the loop goes in steps of two.
  for (size_t i = 0; i < 20; i += 2) {
    const Game& first = *tourney.Games[i];
    const Game& second = *tourney.Games[i + 1];
    EXPECT_EQ(first.WhiteNumber, second.BlackNumber);
    EXPECT_EQ(first.BlackNumber, second.WhiteNumber);
    EXPECT_EQ(first.Round, second.Round);
    EXPECT_EQ(first.SubRound, 1);
    EXPECT_EQ(second.SubRound, 2);
    EXPECT_EQ(second.Number, first.Number + 1);
  }
}

TEST_F(CreationTest, CreatingAgainReplacesTheGamesAndContinuesNumbering) {
  AddPlayers(3);
  tourney.CreateRRGames();
  EXPECT_EQ(tourney.Rounds, 3);
  // Even a finished game is removed when the games are created again.
  tourney.Games[0]->Status = GameStatus::READY;
  const std::string printed = Printed([&] { tourney.CreateRRGames(); });
  EXPECT_NE(printed.find("Removing game 1...removed.\nRemoving game 2...removed.\n"), std::string::npos);
  // Numbers are not used again, so the new games start at 4. GameIndices holds positions in Games
  // instead, and these start at 0 again. A game that is only scheduled does not make its players
  // count as having met.
  EXPECT_EQ(GameNumbers(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(tourney.Games[0]->Status, GameStatus::NOTHING_DONE);
  EXPECT_EQ(tourney.Players[0]->GameIndices, (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(tourney.Players[0]->HasMet(2));
}

TEST_F(CreationTest, TwoPlayersPlayOneGame) {
  AddPlayers(2);
  tourney.CreateRRGames();
  ASSERT_EQ(tourney.Games.size(), 1u);
  EXPECT_EQ(tourney.Games[0]->WhiteNumber, 1);
  EXPECT_EQ(tourney.Rounds, 1);
}

TEST_F(CreationTest, GauntletAlternatesColoursPerOpponent) {
  AddPlayers(4);
  tourney.Type = TourneyType::GAUNTLET;
  tourney.Rounds = 2;
  EXPECT_TRUE(tourney.CreateGauntletGames("2"));
  std::vector<std::pair<int32_t, int32_t>> games;
  for (const auto& game : tourney.Games) games.emplace_back(game->WhiteNumber, game->BlackNumber);
  // All rounds against one opponent come together, in order of the opponents' numbers, and player
  // 2 begins each of them with White.
  EXPECT_EQ(games, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {1, 2}, {2, 3}, {3, 2}, {2, 4}, {4, 2}}));
  EXPECT_EQ(tourney.GauntletPlayer, 2);
  EXPECT_EQ(tourney.Games[1]->Round, 2);
}

TEST_F(CreationTest, GauntletWithOddRoundsStillAlternates) {
  AddPlayers(3);
  tourney.Type = TourneyType::GAUNTLET;
  tourney.Rounds = 3;
  EXPECT_TRUE(tourney.CreateGauntletGames("p1"));
  ASSERT_EQ(tourney.Games.size(), 6u);
  // Each opponent has a block of three games. The colours go there, back and there again, so the
  // first and third games have the same White, and the next block starts at index 3.
  for (size_t i = 0; i < 6; i += 3) {
    EXPECT_EQ(tourney.Games[i]->WhiteNumber, tourney.Games[i + 1]->BlackNumber);
    EXPECT_EQ(tourney.Games[i]->WhiteNumber, tourney.Games[i + 2]->WhiteNumber);
    EXPECT_TRUE(tourney.Games[i]->Involves(1));
  }
}

TEST_F(CreationTest, GauntletRefusals) {
  struct Case {
    TourneyType type;
    int players;
    std::string word;
    std::string message;
  };
  // An unknown name prints two lines, a number without a player only the second. In every case the
  // call returns false and no games are added.
  const Case cases[] = {
      {TourneyType::ROUND_ROBIN, 3, "1", "Tourney type not Gauntlet.\n"},
      {TourneyType::GAUNTLET, 1, "1", "Too few players. At least 2 needed.\n"},
      {TourneyType::GAUNTLET, 3, "zz", "Can't find player zz.\nI don't know which player you refer to by 'zz'.\n"},
      {TourneyType::GAUNTLET, 3, "9", "I don't know which player you refer to by '9'.\n"},
  };
  for (const Case& c : cases) {
    Tourney gauntlet("G", output, settings);
    gauntlet.Type = c.type;
    for (int i = 0; i < c.players; ++i) {
      Player player;
      player.Name = "p" + std::to_string(i + 1);
      player.ProgramExe = "x";
      gauntlet.AddPlayerToTourney(player);
    }
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(gauntlet.CreateGauntletGames(c.word)); }), c.message);
    EXPECT_TRUE(gauntlet.Games.empty());
  }
}

TEST_F(CreationTest, GauntletWithoutRoundsPlaysTwo) {
  AddPlayers(2);
  tourney.Type = TourneyType::GAUNTLET;
  // With no rounds set, the call chooses 2 and says so before it creates the games, which gives
  // the single opponent one game with each colour.
  tourney.Rounds = 0;
  const std::string printed = Printed([&] { tourney.CreateGauntletGames("1"); });
  EXPECT_EQ(printed.rfind("Setting Rounds = 2.\nCreating Gauntlet games...", 0), 0u);
  EXPECT_EQ(tourney.Games.size(), 2u);
}

TEST_F(CreationTest, PairGamesAlternateColoursBySubround) {
  AddPlayers(2);
  tourney.SubRounds = 3;
  // The first number has White in sub-rounds 1 and 3, the second in sub-round 2. With SubRounds at
  // 0 the later call adds nothing, so the count stays at 3.
  tourney.AddPairGames(2, 1, 4);
  ASSERT_EQ(tourney.Games.size(), 3u);
  EXPECT_EQ(tourney.Games[0]->WhiteNumber, 2);
  EXPECT_EQ(tourney.Games[1]->WhiteNumber, 1);
  EXPECT_EQ(tourney.Games[2]->WhiteNumber, 2);
  EXPECT_EQ(tourney.Games[2]->SubRound, 3);
  tourney.SubRounds = 0;
  tourney.AddPairGames(1, 2, 5);
  EXPECT_EQ(tourney.Games.size(), 3u);
}
