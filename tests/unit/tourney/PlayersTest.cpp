/*
 * Tests how a tourney and its player list store players, find them, renumber them and report on
 * their games. The fixture builds `tourney` and `list` afresh for each test. A player's Number is
 * its position plus one, and its GameIndices are positions in tourney.Games, so removing a player
 * or a game has to correct both. Queries such as HasMet look at the games when called, which is
 * why tests may set a Status directly.
 */
#include "TourneyFixture.h"

using namespace tourney;

using PlayersTest = TourneyFixture;

namespace {
// Overlapping matches count too, since the search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}
}  // namespace

// A second CreatePlayer with a known name returns true but adds no player. New options follow the
// stored ones after one space, a repeated option is dropped, and an empty side adds no space.
TEST_F(PlayersTest, CreatePlayerMergesOptionsOfTheSameName) {
  struct Case {
    std::string existing, added, merged;
  };
  const Case cases[] = {{"/a", "/b", "/a /b"}, {"/a", "/a", "/a"}, {"", "/b", "/b"}, {"/a", "", "/a"}};
  for (const Case& c : cases) {
    PlayerList players(tourney);
    players.CreatePlayer("Crafty", "d1", "i1", c.existing, c.existing, "crafty", "g1", 0);
    EXPECT_TRUE(players.CreatePlayer("Crafty", "d2", "i2", c.added, c.added, "other", "g2", 0));
    ASSERT_EQ(players.Count(), 1u);
    const Player& player = *players.Players[0];
    EXPECT_EQ(player.WhiteOptions, c.merged) << c.existing << " + " << c.added;
    EXPECT_EQ(player.BlackOptions, c.merged);
    EXPECT_EQ(player.Dir, "d1");  // nothing else changes
    EXPECT_EQ(player.ProgramExe, "crafty");
  }
}

// Without a program nothing is created or printed; without a name the program supplies it.
TEST_F(PlayersTest, CreatePlayerNeedsAProgramAndNamesAfterIt) {
  std::string printed = Printed([&] {
    EXPECT_FALSE(list.CreatePlayer("NoExe", "", "", "", "", "", "", 0));
    EXPECT_TRUE(list.CreatePlayer("", "", "", "", "", "gnuchess", "", 0));
  });
  EXPECT_EQ(printed, "Player gnuchess created.\n");
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Players[0]->Name, "gnuchess");
  EXPECT_EQ(list.Players[0]->Number, 1);
  // 2 is the value held before a swiss game has been added.
  EXPECT_EQ(list.Players[0]->ColourPreference, 2);
}

// DeletePlayer takes a number, not a position: 2 removes B, then C and D move down to 2 and 3.
TEST_F(PlayersTest, DeletingRenumbersTheList) {
  for (const char* name : {"A", "B", "C", "D"}) list.CreatePlayer(name, "", "", "", "", "x", "", 0);
  EXPECT_EQ(Printed([&] { list.DeletePlayer(2); }), "Player 'B' deleted from player list.\n");
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Players[1]->Name, "C");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Players[i]->Number, i + 1);
}

// FindByName accepts the start of a name but minds the case. IsNameFree compares whole names, so
// "Crafty" is free beside "Crafty 18". ListPlayers ignores case.
TEST_F(PlayersTest, ListLookupsFollowTheirCaseRules) {
  list.CreatePlayer("Crafty 18", "", "", "", "", "crafty", "strong fast", 0);
  EXPECT_NE(list.FindByName("Craf"), nullptr);
  EXPECT_EQ(list.FindByName("crafty"), nullptr);
  EXPECT_EQ(list.FindByName("Crafty 18.1"), nullptr);
  EXPECT_FALSE(list.IsNameFree("Crafty 18"));
  EXPECT_TRUE(list.IsNameFree("Crafty"));
  EXPECT_EQ(Printed([&] { list.ListPlayers("CRAF", false); }), " 1. Crafty 18             Groups: strong fast\n");
  EXPECT_EQ(Printed([&] { list.ListPlayers("strong", true); }), "");

  Player copy = *list.Players[0];
  tourney.AddPlayerToTourney(copy);
  // The result is the player's number, so 0 can stand for no match.
  EXPECT_EQ(tourney.FindTourneyPlayer("craf"), 1);
  EXPECT_EQ(tourney.FindTourneyPlayer("7"), 7);  // numbers are taken as they are
  EXPECT_EQ(Printed([&] { EXPECT_EQ(tourney.FindTourneyPlayer("fritz"), 0); }), "Can't find player fritz.\n");
}

TEST_F(PlayersTest, AddingToTheTourneyCopiesOnceAndTracksNameLength) {
  Player player;
  player.Name = "LongEngineName";
  player.ProgramExe = "x";
  std::string printed = Printed([&] {
    EXPECT_TRUE(tourney.AddPlayerToTourney(player));
    EXPECT_FALSE(tourney.AddPlayerToTourney(player));
  });
  EXPECT_EQ(printed,
            "Player LongEngineName added to tourney.\n"
            "A player named 'LongEngineName' already exists in tourney!\n");
  EXPECT_EQ(tourney.Players[0]->Owner, &tourney);
  EXPECT_EQ(tourney.MaxNameLength, 14);
}

// Players 3 and 4 become 2 and 3. Their games refer to them by number and must be rewritten too,
// or they would name the wrong player.
TEST_F(PlayersTest, RemovingAPlayerRemovesItsGamesAndRenumbersTheRest) {
  AddPlayers(4);
  tourney.Type = TourneyType::ROUND_ROBIN;
  tourney.CreateRRGames();
  Play(3, 4, GameResult::WHITE_WIN, 7);
  std::string printed = Printed([&] { EXPECT_TRUE(tourney.RemovePlayerFromTourney(2)); });
  EXPECT_EQ(CountOf(printed, "Removing game"), 3);
  ASSERT_EQ(tourney.Players.size(), 3u);
  EXPECT_EQ(tourney.Players[1]->Name, "P3");
  EXPECT_EQ(tourney.Players[1]->Number, 2);
  EXPECT_EQ(tourney.Players[2]->Number, 3);
  // Six round robin games and the extra 3-4 game make seven; the three games of player 2 are gone.
  ASSERT_EQ(tourney.Games.size(), 4u);
  for (const auto& game : tourney.Games) {
    EXPECT_GE(game->WhiteNumber, 1);
    EXPECT_LE(game->WhiteNumber, 3);
    EXPECT_GE(game->BlackNumber, 1);
    EXPECT_LE(game->BlackNumber, 3);
  }
  // The old 3-4 game follows its players, names stay as stored.
  const Game& last = *tourney.Games.back();
  EXPECT_EQ(last.WhiteNumber, 2);
  EXPECT_EQ(last.BlackNumber, 3);
  EXPECT_EQ(last.WhiteName, "P3");
  EXPECT_TRUE(tourney.Players[1]->HasMet(3));
  for (const auto& player : tourney.Players) {
    // Removing games shifts the later ones, so each stored position must still lead to a game of
    // this player.
    for (int32_t index : player->GameIndices) {
      EXPECT_TRUE(tourney.Games[index]->Involves(player->Number));
    }
  }
  EXPECT_FALSE(tourney.RemovePlayerFromTourney(9));
}

// AddGame alone sets the wish; no game here is finished. In these cases it is odd after a last
// game as black and even after white. Level colours give 4 or 5, one too many 8 or 9, two too many
// 16 or 17. The last case has just one black too many, but its closing run of three gives 17.
TEST_F(PlayersTest, SwissColourWishFollowsTheColoursPlayed) {
  struct Case {
    std::vector<bool> whites;  // colours of player 1, in order
    int32_t wish;
  };
  const Case cases[] = {
      {{true}, 8},          {{true, false}, 5},
      {{false, true}, 4},   {{true, false, true, false}, 5},
      {{true, true}, 16},   {{true, false, false}, 9},
      {{false, false}, 17}, {{true, false, true, true, false, false, false}, 17},  // three blacks in a row
  };
  for (const Case& c : cases) {
    Tourney swiss("Swiss", output, settings);
    for (int i = 0; i < 2; ++i) {
      Player player;
      player.Name = "S" + std::to_string(i);
      player.ProgramExe = "x";
      swiss.AddPlayerToTourney(player);
    }
    int round = 1;
    for (bool white : c.whites) swiss.AddGame(white ? 1 : 2, white ? 2 : 1, round++, 1);
    EXPECT_EQ(swiss.Players[0]->ColourPreference, c.wish) << c.whites.size() << " games";
  }
  tourney.Type = TourneyType::ROUND_ROBIN;
  AddPlayers(2);
  tourney.AddGame(1, 2, 1, 1);
  EXPECT_EQ(tourney.Players[0]->ColourPreference, 2);  // only swiss games make wishes
}

TEST_F(PlayersTest, HasMetCountsOnlyReadyGamesAndFollowsRemovals) {
  AddPlayers(3);
  tourney.AddGame(1, 2, 1, 1);
  Player& first = *tourney.Players[0];
  EXPECT_TRUE(first.HasMet(1));  // own number
  EXPECT_FALSE(first.HasMet(2));
  tourney.Games[0]->Status = GameStatus::READY;
  EXPECT_TRUE(first.HasMet(2));
  EXPECT_TRUE(tourney.Players[1]->HasMet(1));
  EXPECT_FALSE(first.HasMet(3));
  Play(3, 1, GameResult::DRAW);
  EXPECT_TRUE(first.HasMet(3));
  // RemoveGame takes a game number. The 3-1 game slides from position 1 to 0, and HasMet(3) stays
  // true only if player 1's stored position shifts with it.
  tourney.RemoveGame(tourney.Games[0]->Number);
  EXPECT_FALSE(first.HasMet(2));
  EXPECT_TRUE(first.HasMet(3));
}

TEST_F(PlayersTest, ForgetGameShiftsLaterPositions) {
  AddPlayers(2);
  for (int i = 0; i < 6; ++i) tourney.AddGame(i % 2 == 0 ? 1 : 2, i % 2 == 0 ? 2 : 1, i + 1, 1);
  Player& player = *tourney.Players[0];
  // Position 2 is dropped, 0 lies before it and stays, 4 lies behind it and becomes 3.
  player.GameIndices = {0, 2, 4};
  player.ForgetGame(2);
  EXPECT_EQ(player.GameIndices, (std::vector<int32_t>{0, 3}));
}

TEST_F(PlayersTest, RoundQueries) {
  AddPlayers(2);
  tourney.SubRounds = 2;
  tourney.AddPairGames(1, 2, 1);
  Player& player = *tourney.Players[0];
  EXPECT_TRUE(player.HasGameInRound(1, false));
  EXPECT_FALSE(player.HasGameInRound(1, true));
  EXPECT_FALSE(player.HasGameInRound(2, false));
  tourney.Games[0]->Status = GameStatus::READY;
  EXPECT_TRUE(player.HasGameInRound(1, true));
  // With true both games of the round must be READY, with false one is enough.
  EXPECT_FALSE(player.HasFinishedRound(1, true));
  EXPECT_TRUE(player.HasFinishedRound(1, false));
  tourney.Games[1]->Status = GameStatus::READY;
  EXPECT_TRUE(player.HasFinishedRound(1, true));
  EXPECT_TRUE(player.HasUnresolvedGame());
  tourney.Games[0]->Result = GameResult::DRAW;
  tourney.Games[1]->Result = GameResult::WHITE_WIN;
  EXPECT_FALSE(player.HasUnresolvedGame());
}

TEST_F(PlayersTest, DisplayShowsScoresAndOpponents) {
  AddPlayers(3);
  Player& player = *tourney.Players[0];
  Play(1, 2, GameResult::WHITE_WIN);
  Play(3, 1, GameResult::DRAW);
  tourney.AddGame(1, 3, 2, 1);
  for (int i = 0; i < 6; ++i) tourney.AddGame(2, 1, 3 + i, 1);
  // Display prints these stored values without recalculating. Scores are kept in quarter points,
  // so 14 prints as 3.5 and 33 as 8.25, while GamesPlayed is a plain count.
  player.Rank = 2;
  player.Points = 14;
  player.GamesPlayed = 5;
  player.Buchholz = 48;
  player.SonnebornBerger = 33;
  // The number in brackets is the game number, not the round: game 3 belongs to round 2. A game
  // not yet played has a blank for its result, and the line breaks after eight entries.
  const std::string printed = Printed([&] { player.Display(output); });
  EXPECT_EQ(printed,
            "Player number 1:\n"
            "    Name         : P1\n"
            "    ProgramExe   : engine\n"
            "    Group        : \n"
            "    WhiteOptions : \n"
            "    BlackOptions : \n"
            "    Dir          : \n"
            "    InitString   : \n\n"
            "    Rank         : 2.\n"
            "    Points       : 3.5 / 5.0\n"
            "    Buchholz   : 12.0\n"
            "    Sonneborn-B: 8.25\n"
            "\n    Opponents    : +W02(1) =B03(2)  W03(3)  B02(4)  B02(5)  B02(6)  B02(7)  B02(8) "
            "\n                    B02(9) \n");
  Player listPlayer;
  listPlayer.Number = 4;
  const std::string plain = Printed([&] { listPlayer.Display(output); });
  EXPECT_NE(plain.find("    Points       : 0.0 / 0.0\n"), std::string::npos);
  EXPECT_EQ(plain.find("Opponents"), std::string::npos);
}
