/*
 * Drives a tourney's game list from adding a game to deleting its PGN file. Each test builds
 * players and games through the fixture, then compares fields or the exact text caught by Printed.
 * Games are addressed in two ways that must not be mixed: Number names a game for good, while the
 * positions in Games and in a player's GameIndices shift when an earlier game is removed. Status,
 * Result and PgnFile are linked by the life steps, though some tests set them directly to reach a
 * printed form.
 */
#include "TourneyFixture.h"
#include "platform/Files.h"

using namespace tourney;

using GamesTest = TourneyFixture;

TEST_F(GamesTest, AddGameNamesNumbersAndRecordsTheGame) {
  AddPlayers(2);
  const std::string printed = Printed([&] { tourney.AddGame(2, 1, 3, 1); });
  EXPECT_EQ(printed, "Adding game    2 P2           -  1 P1          \n");
  const Game& game = *tourney.Games[0];
  EXPECT_EQ(game.Number, 1);
  EXPECT_EQ(game.WhiteName, "P2");
  EXPECT_EQ(game.BlackName, "P1");
  EXPECT_EQ(game.Status, GameStatus::NOTHING_DONE);
  EXPECT_EQ(game.Result, GameResult::UNKNOWN);
  // GameIndices holds positions in Games counted from 0, so game number 1 is recorded as 0, once
  // for the white player and once for the black one.
  EXPECT_EQ(tourney.Players[0]->GameIndices, std::vector<int32_t>{0});
  EXPECT_EQ(tourney.Players[1]->GameIndices, std::vector<int32_t>{0});
}

TEST_F(GamesTest, NumbersAreNeverReused) {
  AddPlayers(2);
  for (int i = 0; i < 10; ++i) tourney.AddGame(1, 2, 1, 1);
  EXPECT_TRUE(tourney.RemoveGame(10));
  EXPECT_FALSE(tourney.RemoveGame(10));
  // Game 10 was the last in the list, so a number taken from the list's length or its last entry
  // would give 10 again. The expected 11 shows that the highest number handed out is remembered.
  tourney.AddGame(1, 2, 1, 1);
  EXPECT_EQ(tourney.Games.back()->Number, 11);
  EXPECT_EQ(tourney.FindGame(11), tourney.Games.back().get());
  EXPECT_EQ(tourney.FindGame(10), nullptr);
}

TEST_F(GamesTest, RemoveGameKeepsPlayersPositionsRight) {
  AddPlayers(3);
  // Even i pairs player 1 with 3, odd i pairs 2 with 3: player 1 sits at positions 0, 2 and 4,
  // player 3 at every position.
  for (int i = 0; i < 6; ++i) tourney.AddGame(i % 2 == 0 ? 1 : 2, 3, i + 1, 1);
  EXPECT_EQ(tourney.Players[0]->GameIndices, (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(Printed([&] { tourney.RemoveGame(3); }), "Removing game 3...removed.\n");
  // Game 3 stood at position 2. That entry is dropped and the later 4 moves down to 3, which still
  // points at the same game, number 5.
  EXPECT_EQ(tourney.Players[0]->GameIndices, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(tourney.Players[2]->GameIndices, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// A game that comes back to waiting must not keep the file of its last
// spooling, and one spooled again must not keep an old run prefix.
TEST_F(GamesTest, LifeStepsKeepStatusResultAndFilesTogether) {
  Game game;
  game.RunPrefix = "old prefix";
  game.Spool("g1.PGN", "board g1", 7);
  EXPECT_EQ(game.Status, GameStatus::SPOOLED);
  EXPECT_EQ(game.PgnFile, "g1.PGN");
  EXPECT_EQ(game.CmdLine(), "board g1");
  EXPECT_EQ(game.SpoolOrder, 7u);
  EXPECT_EQ(game.RunPrefix, "");

  // UNFINISHED is a result like any other here: the game becomes READY, and it takes Replay to set
  // it waiting again.
  game.Finish(GameResult::UNFINISHED);
  EXPECT_EQ(game.Status, GameStatus::READY);
  EXPECT_EQ(game.Result, GameResult::UNFINISHED);
  game.Replay();
  EXPECT_EQ(game.Status, GameStatus::NOTHING_DONE);

  game.Spool("g1.PGN", "board g1", 8);
  game.Unspool();
  EXPECT_EQ(game.Status, GameStatus::NOTHING_DONE);
  EXPECT_EQ(game.PgnFile, "");
}

TEST_F(GamesTest, ListLineShowsSubroundsOnlyWhenThereAreSeveral) {
  AddPlayers(2);
  tourney.Players[0]->Name = "Alpha";
  tourney.Players[1]->Name = "Beta";
  tourney.AddGame(1, 2, 3, 2);
  Game& game = *tourney.Games[0];
  // Starting from 0, the line itself raises the width to 5, the length of "Alpha", and already
  // pads "Beta" to it.
  tourney.MaxNameLength = 0;
  EXPECT_EQ(Printed([&] { game.ListLine(output); }), "  1. Round  3    1.Alpha -   2.Beta    -NOTHING DONE\n");
  EXPECT_EQ(tourney.MaxNameLength, 5);
  // The game had subround 2 all along; it shows as "3-2" now because the tourney has more than one
  // subround. The preset width of 8 is wider than both names and sets the padding.
  tourney.SubRounds = 2;
  tourney.MaxNameLength = 8;
  game.Status = GameStatus::READY;
  game.Result = GameResult::DRAW;
  EXPECT_EQ(Printed([&] { game.ListLine(output); }),
            "  1. Round  3-2    1.Alpha    -   2.Beta       -READY          1 / 2\n");
  // Result still holds DRAW, yet a spooled game's line ends after its status.
  game.Status = GameStatus::SPOOLED;
  EXPECT_NE(Printed([&] { game.ListLine(output); }).find("-SPOOLED     \n"), std::string::npos);
}

TEST_F(GamesTest, DisplayShowsStatusAndResult) {
  AddPlayers(2);
  tourney.AddGame(1, 2, 4, 1);
  Game& game = *tourney.Games[0];
  game.Status = GameStatus::SPOOLED;
  game.PgnFile = "g1.PGN";
  game.SetCommandLine("board x");
  EXPECT_EQ(Printed([&] { game.Display(output); }),
            "Game number 1:\n    Round :  4 - 1\n    White :  1 P1\n    Black :  2 P2\n"
            "    Status:  SPOOLED\n    PgnFile: 'g1.PGN'\n    CmdLine: board x\n");
  // PgnFile and the command line are still set, but a READY game shows its result in their place.
  // Subround 0 drops the " - 1" part of the round.
  game.Status = GameStatus::READY;
  game.Result = GameResult::UNFINISHED;
  game.SubRound = 0;
  EXPECT_EQ(Printed([&] { game.Display(output); }),
            "Game number 1:\n    Round :  4\n    White :  1 P1\n    Black :  2 P2\n"
            "    Status:  READY\n    Result: UNFINISHED\n");
}

TEST_F(GamesTest, FilterOptions) {
  AddPlayers(3);
  Play(1, 2, GameResult::WHITE_WIN, 1);  // 1
  Play(3, 1, GameResult::BLACK_WIN, 1);  // 2
  Play(2, 3, GameResult::DRAW, 2);       // 3
  tourney.AddGame(3, 1, 2, 1);           // 4
  Play(3, 2, GameResult::WHITE_WIN, 3);  // 5
  struct Case {
    std::vector<std::string> args;
    std::vector<int32_t> games;
    std::string printed;
  };
  // Conditions add up, and "-res w" means a win for white: player 1 also won game 2, but with
  // black, so the first case finds game 1 alone. A result that can't be read filters nothing and
  // stays silent, an option without its value is reported as unknown, a player not found matches
  // no game, and "-ALL" makes the round after it count for nothing.
  const Case cases[] = {
      {{"-pla", "1", "-res", "w"}, {1}, ""},
      {{"-player", "p3"}, {2, 3, 4, 5}, ""},
      {{"-whi", "3", "-bla", "1"}, {2, 4}, ""},
      {{"-ro", "2"}, {3, 4}, ""},
      {{"-sta", "nothing"}, {4}, ""},
      {{"-sta", "ready", "-res", "1/2"}, {3}, ""},
      {{"-res", "0-1"}, {2}, ""},
      {{"-res", "unknown"}, {4}, ""},
      {{"-res", "xyz"}, {1, 2, 3, 4, 5}, ""},
      {{"-xyz"}, {1, 2, 3, 4, 5}, "Unknown argument '-xyz'.\n"},
      {{"-ro"}, {1, 2, 3, 4, 5}, "Unknown argument '-ro'.\n"},
      {{"-pla", "nobody"}, {}, "Can't find player nobody.\n"},
      {{"-ALL", "-ro", "9"}, {1, 2, 3, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    // Declared outside the lambda because Printed hands back the text only; the filter has to be
    // carried out by reference.
    GameFilter filter;
    const std::string printed = Printed([&] { filter = GameFilter::FromArguments(c.args, 0, tourney); });
    std::vector<int32_t> matched;
    for (const auto& game : tourney.Games) {
      if (filter.Matches(*game)) matched.push_back(game->Number);
    }
    EXPECT_EQ(matched, c.games) << c.args[0];
    EXPECT_EQ(printed, c.printed) << c.args[0];
  }
}

TEST_F(GamesTest, RemoveGamesByFilterAndForfeit) {
  AddPlayers(3);
  Play(1, 2, GameResult::DRAW);
  tourney.AddGame(2, 3, 2, 1);
  tourney.AddGame(3, 2, 3, 1);
  tourney.AddGame(1, 3, 3, 1);
  // Both fields must fit. Player 2 is also in games 1 and 2, and game 4 is in round 3, but game 3
  // alone meets both, so a second removal finds nothing and returns false.
  GameFilter ofPlayer2;
  ofPlayer2.player = 2;
  ofPlayer2.round = 3;
  EXPECT_TRUE(tourney.RemoveGames(ofPlayer2));
  EXPECT_FALSE(tourney.RemoveGames(ofPlayer2));
  EXPECT_EQ(GameNumbers(), (std::vector<int32_t>{1, 2, 4}));

  const std::string printed = Printed([&] { EXPECT_TRUE(tourney.ForfeitPlayer(3)); });
  EXPECT_EQ(printed, "All games of player P3 adjudicated as win for the opponent.\n");
  // Player 3 is not in game 1, so its draw stays. In the two open games left, 2 - 3 and 1 - 3,
  // player 3 has black, which makes the opponent's win a WHITE_WIN in both.
  EXPECT_EQ(tourney.Games[0]->Result, GameResult::DRAW);
  EXPECT_EQ(tourney.Games[1]->Status, GameStatus::READY);
  EXPECT_EQ(tourney.Games[1]->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(tourney.Games[2]->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(tourney.ForfeitPlayer(7)); }), "Can't find a player by number 7!\n");
}

TEST_F(GamesTest, DeleteGamePgnRemovesTheFileWithoutAShell) {
  TempDir dir;
  AddPlayers(2);
  tourney.AddGame(1, 2, 1, 1);
  // A name a shell would act on must only ever be a file name.
  tourney.FilesPath = dir.File("games; touch hacked") + "/";
  std::filesystem::create_directories(tourney.FilesPath);
  const std::string name = tourney.FilesPath + "g1.PGN";
  std::ofstream(name) << "[Result \"1-0\"]\n";
  tourney.Games[0]->PgnFile = name;
  // Deleting also empties the game's PgnFile, so the game no longer names a file that is gone. A
  // number without a game gives false.
  EXPECT_TRUE(tourney.DeleteGamePgn(1));
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists("hacked.PGN"));
  EXPECT_EQ(tourney.Games[0]->PgnFile, "");
  EXPECT_FALSE(tourney.DeleteGamePgn(5));
}

// The Runner changes the current directory for every game: a game file is
// kept as composed from FilesPath and opened from where the program started,
// the tourney PGN file from the files directory, wherever the process is now.
TEST_F(GamesTest, FileNamesAreKeptAsComposedAndOpenedFromTheStartDirectory) {
  const std::string start = platform::Files::StartDirectory() + "/";
  const struct {
    const char* filesPath;
    const char* own;
  } cases[] = {{"", "g3.PGN"}, {"games", "games/g3.PGN"}, {"games/", "games/g3.PGN"}, {"/t/games/", "/t/games/g3.PGN"}};
  // A missing slash is added after the directory, one already there is not doubled, and an empty
  // FilesPath adds none, which would otherwise turn the name into one under the root.
  for (const auto& c : cases) EXPECT_EQ(OwnPgnPath(c.filesPath, 3), c.own) << c.filesPath;

  TempDir elsewhere;
  // From here a name resolved against the current directory would get the wrong prefix, so the
  // checks below tell the two directories apart.
  ASSERT_EQ(::chdir(elsewhere.File("").c_str()), 0);
  EXPECT_EQ(OpenablePath("games/g3.PGN"), start + "games/g3.PGN");
  EXPECT_EQ(OpenablePath("/t/g3.PGN"), "/t/g3.PGN");
  // No name stays no name instead of turning into the start directory itself.
  EXPECT_EQ(OpenablePath(""), "");
  EXPECT_EQ(TourneyPgnPath("default.pgn", "games"), start + "games/default.pgn");
  EXPECT_EQ(TourneyPgnPath("default.pgn", ""), start + "default.pgn");
  EXPECT_EQ(TourneyPgnPath("/t/all.pgn", "games"), "/t/all.pgn");
  // A game spooled with its file's full name is still the program's own.
  AddPlayers(2);
  tourney.AddGame(1, 2, 1, 1);
  tourney.FilesPath = "games";
  tourney.Games[0]->PgnFile = start + "games/g1.PGN";
  EXPECT_TRUE(HasOwnPgnFile(*tourney.Games[0], tourney.FilesPath));
  tourney.Games[0]->PgnFile = "games/g1.PGN";
  EXPECT_TRUE(HasOwnPgnFile(*tourney.Games[0], tourney.FilesPath));
  // The file name alone is not enough: g1.PGN in another directory is not the game's own.
  tourney.Games[0]->PgnFile = "other/g1.PGN";
  EXPECT_FALSE(HasOwnPgnFile(*tourney.Games[0], tourney.FilesPath));
  // The current directory belongs to the whole process, so it is put back for the tests that run
  // later. The checks since the first chdir are EXPECTs, which let the test go on to this line
  // even when one fails.
  ASSERT_EQ(::chdir(start.c_str()), 0);
}
