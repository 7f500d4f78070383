/*
 * Saves tourneys to files and loads them back, with odd texts, damaged files, backups and error
 * messages. Save writes a temporary file beside the target, keeps up to three earlier versions,
 * and stores the path in settings.SaveFile, which a later Save without a name uses. Load either
 * takes over a whole file or returns false and leaves the tourney as it was. Most tests start from
 * BuildTourney, whose three players and three games fix the line positions and counts used further
 * down.
 */
#include "TourneyFixture.h"

#include "settings/Settings.h"

using namespace tourney;

class TourneyFileTest : public TourneyFixture {
 protected:
  // Three players with standings, games in every state, awkward texts.
  void BuildTourney() {
    tourney.Type = TourneyType::ROUND_ROBIN;
    AddPlayers(3);
    tourney.Players[1]->Dir = "c:\\e\\a";
    tourney.Players[1]->InitString = "say \"hi\"\tnow";
    tourney.Players[2]->WhiteOptions = "line\nbreak 'q' \\";
    tourney.Players[0]->Rating = 2500;
    tourney.CreateRRGames();
    tourney.Games[0]->Status = GameStatus::READY;
    tourney.Games[0]->Result = GameResult::WHITE_WIN;
    tourney.Games[1]->Status = GameStatus::SPOOLED;
    tourney.Games[1]->SetCommandLine("@board /sgf=g2.PGN");
    tourney.Games[1]->PgnFile = "g2.PGN";
    tourney.Games[1]->SpoolOrder = 7;
    tourney.Name = "Cup \"2026\"";
    tourney.CurrentRound = 2;
    // Runs after the result is set, so that the winner's 4 points are there to be saved.
    tourney.RecalculateScores();
  }

  TempDir dir;
};

TEST_F(TourneyFileTest, SaveResetLoadGivesTheTourneyBack) {
  BuildTourney();
  const std::string path = dir.File("t.ini");
  ASSERT_TRUE(tourney.Save(path));
  const std::string text = dir.Read("t.ini");
  EXPECT_EQ(text.rfind("TOURNEY_FILE\n1\n", 0), 0u);
  size_t indexCount = 0;
  for (const auto& player : tourney.Players) indexCount += player->GameIndices.size();
  // 24 header lines, 16 lines per player plus one for each of its game positions, 13 per game, the
  // RATINGS heading and one rating per player. With three games in two player lists each that is
  // 24 + 48 + 6 + 39 + 1 + 3 = 121. A new field in the file changes this sum. The line break
  // inside WhiteOptions adds nothing because it is written escaped.
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), 24 + 16 * 3 + indexCount + 13 * 3 + 1 + 3);
  EXPECT_NE(text.find("\nRATINGS\n2500\n0\n0\n"), std::string::npos) << "ratings after the games";
  // Texts are stored in quotes with each backslash doubled.
  EXPECT_NE(text.find("\n\"c:\\\\e\\\\a\"\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

  tourney.Reset();
  ASSERT_TRUE(tourney.Load(path));
  ASSERT_EQ(tourney.Players.size(), 3u);
  ASSERT_EQ(tourney.Games.size(), 3u);
  EXPECT_EQ(tourney.Name, "Cup \"2026\"");
  EXPECT_EQ(tourney.Type, TourneyType::ROUND_ROBIN);
  EXPECT_EQ(tourney.CurrentRound, 2);
  EXPECT_EQ(tourney.LastGameNumber, 3);
  EXPECT_EQ(tourney.Players[1]->Dir, "c:\\e\\a");
  EXPECT_EQ(tourney.Players[1]->InitString, "say \"hi\"\tnow");
  EXPECT_EQ(tourney.Players[2]->WhiteOptions, "line\nbreak 'q' \\");
  EXPECT_EQ(tourney.Players[0]->Rating, 2500);
  EXPECT_EQ(tourney.Players[0]->Points, 4);
  // Owner is a pointer into memory, so Load has to set it anew for players and games.
  EXPECT_EQ(tourney.Players[0]->Owner, &tourney);
  EXPECT_EQ(tourney.Games[1]->Owner, &tourney);
  EXPECT_EQ(tourney.Games[0]->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(tourney.Games[1]->Status, GameStatus::SPOOLED);
  EXPECT_EQ(tourney.Games[1]->CmdLine(), "@board /sgf=g2.PGN");
  EXPECT_EQ(tourney.Games[1]->SpoolOrder, 7u);
  // The opponent index is rebuilt: the finished game counts as met.
  const Game& finished = *tourney.Games[0];
  EXPECT_TRUE(tourney.FindByNumber(finished.WhiteNumber)->HasMet(finished.BlackNumber));

  // Saved again, the file is the same line for line.
  ASSERT_TRUE(tourney.Save(dir.File("again.ini")));
  // Comparing the whole text also covers the fields that are not checked one by one above.
  EXPECT_EQ(dir.Read("again.ini"), text);
}

TEST_F(TourneyFileTest, PlayersEngineSettingsSurviveSaveAndLoad) {
  BuildTourney();
  tourney.Players[1]->Engine.Options = "Hash=16,Threads=1";
  tourney.Players[1]->Engine.Inc = "0.5";
  ASSERT_TRUE(tourney.Save(dir.File("e.ini")));
  tourney.Reset();
  ASSERT_TRUE(tourney.Load(dir.File("e.ini")));
  ASSERT_EQ(tourney.Players.size(), 3u);
  EXPECT_EQ(tourney.Players[1]->Engine.Options, "Hash=16,Threads=1");
  EXPECT_EQ(tourney.Players[1]->Engine.Inc, "0.5");
  EXPECT_TRUE(tourney.Players[0]->Engine.IsEmpty());
  // The games come after the players in the file, so this also shows that the engine settings did
  // not upset the reading of what follows.
  EXPECT_EQ(tourney.Games.size(), 3u);
}

// A value the player file would refuse (a control character in the engine
// options becomes an engine command of its own) is refused at Load too,
// with the player and the value shown escaped; the rest of the file loads.
TEST_F(TourneyFileTest, EngineSettingsThatDoNotFitAreLeftOutAtLoad) {
  BuildTourney();
  // Save stores both values as they are; the check happens at Load, which drops each bad value on
  // its own and still returns true.
  tourney.Players[1]->Engine.Options = "Hash=16\x1B]0;T\x07";
  tourney.Players[1]->Engine.Time = "soon";
  tourney.Players[2]->Engine.Inc = "0.5";
  ASSERT_TRUE(tourney.Save(dir.File("e.ini")));
  tourney.Reset();
  const std::string out = Printed([&] { ASSERT_TRUE(tourney.Load(dir.File("e.ini"))); });
  ASSERT_EQ(tourney.Players.size(), 3u);
  EXPECT_EQ(tourney.Players[1]->Engine.Options, "");
  EXPECT_EQ(tourney.Players[1]->Engine.Time, "");
  EXPECT_EQ(tourney.Players[2]->Engine.Inc, "0.5");
  EXPECT_NE(out.find("EngineOptions 'Hash=16\\x1B]0;T\\x07' of P2 not used: engine options must be one line of "
                     "printable text.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Time 'soon' of P2 not used: a number of seconds from 0 is needed.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
}

TEST_F(TourneyFileTest, AFileWithoutRatingsLoadsAsBefore) {
  BuildTourney();
  ASSERT_TRUE(tourney.Save(dir.File("t.ini")));
  const std::string text = dir.Read("t.ini");
  const size_t trailer = text.find("RATINGS\n");
  ASSERT_NE(trailer, std::string::npos);
  // The trailer may be missing, but once something follows the games it must be complete: one
  // rating for three players fails, and so does another heading. The rating of 7 set before each
  // Load tells the outcomes apart, as a good load without ratings makes it 0 and a failed one
  // leaves 7.
  for (const auto& [tail, loads] :
       std::vector<std::pair<std::string, bool>>{{"", true}, {"RATINGS\n2500\n", false}, {"OTHER\n", false}}) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(dir.File("old.ini"), std::ios::binary) << text.substr(0, trailer) << tail;
    tourney.Players[0]->Rating = 7;
    EXPECT_EQ(tourney.Load(dir.File("old.ini")), loads) << tail;
    EXPECT_EQ(tourney.Players[0]->Rating, loads ? 0 : 7) << tail;
  }
}

TEST_F(TourneyFileTest, DecimalSecondsSurviveAndWholeOnesKeepTheirForm) {
  BuildTourney();
  tourney.Time = 300;
  tourney.Inc = 2;
  ASSERT_TRUE(tourney.Save(dir.File("whole.ini")));
  EXPECT_NE(dir.Read("whole.ini").find("\n0\n300\n2\n3\n"), std::string::npos) << "Mps, Time, Inc as before";
  tourney.Time = 2;
  tourney.Inc = 0.05;
  ASSERT_TRUE(tourney.Save(dir.File("fine.ini")));
  EXPECT_NE(dir.Read("fine.ini").find("\n0\n2\n0.05\n3\n"), std::string::npos);
  tourney.Reset();
  ASSERT_TRUE(tourney.Load(dir.File("fine.ini")));
  EXPECT_EQ(tourney.Time, 2);
  // Compared exactly: the text in the file must give back the very same double.
  EXPECT_EQ(tourney.Inc, 0.05);
}

TEST_F(TourneyFileTest, FileNameFollowsTheSaveFileSetting) {
  settings.SaveFile = "";
  // With SaveFile empty, Save builds the name from FilesPath and "tourney.ini". File("") ends in a
  // slash, so the two can simply be joined.
  tourney.FilesPath = dir.File("");
  ASSERT_TRUE(tourney.Save());
  EXPECT_EQ(settings.SaveFile, dir.File("tourney.ini"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("tourney.ini")));
  ASSERT_TRUE(tourney.Save(dir.File("emergency.ini")));
  EXPECT_EQ(settings.SaveFile, dir.File("emergency.ini"));
  tourney.Name = "changed";
  // Goes to emergency.ini, the last name used, as the Load below proves by bringing "changed"
  // back.
  ASSERT_TRUE(tourney.Save());
  tourney.Name = "other";
  ASSERT_TRUE(tourney.Load(dir.File("emergency.ini")));
  EXPECT_EQ(tourney.Name, "changed");
  EXPECT_FALSE(tourney.Save(dir.File("no/such/dir/t.ini")));
}

TEST_F(TourneyFileTest, DamagedFilesLeaveTheTourneyAlone) {
  BuildTourney();
  ASSERT_TRUE(tourney.Save(dir.File("good.ini")));
  const std::string good = dir.Read("good.ini");
  std::vector<std::string> lines;
  std::stringstream stream(good);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  auto join = [](const std::vector<std::string>& part) {
    std::string text;
    for (const std::string& line : part) text += line + "\n";
    return text;
  };
  std::vector<std::string> wrongCount = lines;
  // Index 22 is the player count, the last but one of the 24 header lines.
  wrongCount[22] = "5";  // more players than the file holds
  std::vector<std::string> badIndex = lines;
  badIndex[24 + 15 + 1] = "99";  // first player's first game position
  // The first player starts at index 24 and has 16 fixed lines, so index 40 is its first game
  // position; 99 is out of range with three games. The case cut inside a game drops five lines
  // because the last four are the ratings: without those alone the file would still load.
  const struct {
    const char* what;
    std::string text;
  } damaged[] = {
      {"ends in the header", join({lines.begin(), lines.begin() + 12})},
      {"ends inside a player", join({lines.begin(), lines.begin() + 30})},
      {"ends inside a game", join({lines.begin(), lines.end() - 5})},
      {"player count too high", join(wrongCount)},
      {"game position out of range", join(badIndex)},
      {"binary junk", std::string("TOURNEY_FILE\n\x01\xff\x00junk\n-7\n", 23)},
  };

  for (const auto& file : damaged) {
    // The files hold another name, so "Kept" would be lost if Load wrote to the tourney before it
    // had read and checked the whole file.
    tourney.Name = "Kept";
    dir.Write("bad.ini", file.text);
    EXPECT_FALSE(tourney.Load(dir.File("bad.ini"))) << file.what;
    EXPECT_EQ(tourney.Name, "Kept") << file.what;
    EXPECT_EQ(tourney.Players.size(), 3u) << file.what;
    EXPECT_EQ(tourney.Games.size(), 3u) << file.what;
  }
  dir.Write("other.ini", "PLAYER_FILE\n");
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(tourney.Load(dir.File("other.ini"))); }), "Not a tourney file.\n");
  EXPECT_FALSE(tourney.Load(dir.File("missing.ini")));
  EXPECT_EQ(tourney.Games.size(), 3u);
}

TEST_F(TourneyFileTest, WindowsLineEndsAndLongLinesLoad) {
  BuildTourney();
  tourney.Players[0]->InitString = std::string(30000, 'x');
  ASSERT_TRUE(tourney.Save(dir.File("t.ini")));
  std::string crlf;
  // Puts a carriage return before each line feed, as Windows does. Line breaks within texts are
  // escaped in the file and so stay untouched.
  for (char c : dir.Read("t.ini")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  dir.Write("crlf.ini", crlf);
  tourney.Reset();
  ASSERT_TRUE(tourney.Load(dir.File("crlf.ini")));
  EXPECT_EQ(tourney.Players[0]->InitString, std::string(30000, 'x'));
  EXPECT_EQ(tourney.Players[1]->Dir, "c:\\e\\a");
  EXPECT_EQ(tourney.Games.size(), 3u);
}

TEST_F(TourneyFileTest, AnEmptyTourneyNeverReplacesOneWithPlayersOrGamesUnasked) {
  BuildTourney();
  const std::string path = dir.File("t.ini");
  ASSERT_TRUE(tourney.Save(path));
  const std::string full = dir.Read("t.ini");

  // Shares `settings` with the first tourney, so its Save without a name aims at the same t.ini.
  Tourney fresh("fresh", output, settings);  // a program started without Load
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(fresh.Save()); }),
            "The tourney is empty, so '" + path +
                "' (a tourney with players or games) is not\noverwritten. Save writes it all the "
                "same.\n");
  EXPECT_EQ(dir.Read("t.ini"), full);

  // Asked for, it is written, and the previous file stays beside it.
  ASSERT_TRUE(fresh.Save("", Tourney::SaveKind::Explicit));
  EXPECT_EQ(dir.Read("t.ini.bak"), full);
  EXPECT_NE(dir.Read("t.ini"), full);
  // An empty tourney file may be replaced by another empty one.
  EXPECT_TRUE(fresh.Save());
  // Equal because one empty version replaced another; the full tourney is no longer in .bak.
  EXPECT_EQ(dir.Read("t.ini.bak"), dir.Read("t.ini"));
  // So may a file that does not exist yet.
  EXPECT_TRUE(fresh.Save(dir.File("new.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.ini.bak")));
}

TEST_F(TourneyFileTest, SaveReusesALeftoverTemporaryFileAndKeepsTheLastVersion) {
  BuildTourney();
  const std::string path = dir.File("t.ini");
  // The leftover must neither stop the save nor get into the result.
  dir.Write("t.ini.saving", "half a tourney left by a kill");
  ASSERT_TRUE(tourney.Save(path));
  const std::string first = dir.Read("t.ini");
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
  tourney.Name = "second";
  ASSERT_TRUE(tourney.Save(path));
  EXPECT_EQ(dir.Read("t.ini.bak"), first);
}

TEST_F(TourneyFileTest, SavesKeepTheLastThreeVersions) {
  BuildTourney();
  const std::string path = dir.File("t.ini");
  std::vector<std::string> versions;
  for (const char* name : {"one", "two", "three", "four", "five"}) {
    tourney.Name = name;
    ASSERT_TRUE(tourney.Save(path));
    versions.push_back(dir.Read("t.ini"));
  }
  // t.ini holds "five", so the backups are "four", "three" and "two", newest first. "one" has
  // dropped out, and no fourth backup is made.
  EXPECT_EQ(dir.Read("t.ini.bak"), versions[3]);
  EXPECT_EQ(dir.Read("t.ini.bak2"), versions[2]);
  EXPECT_EQ(dir.Read("t.ini.bak3"), versions[1]);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.ini.bak4")));
}

TEST_F(TourneyFileTest, FailuresSayWhichFileAndWhy) {
  BuildTourney();
  ASSERT_TRUE(tourney.Save(dir.File("good.ini")));
  std::string noNumber;
  std::stringstream good(dir.Read("good.ini"));
  int number = 0;
  // Copies the good file line by line and puts a word where a number belongs, so that Load must
  // name exactly this line.
  for (std::string line; std::getline(good, line);)
    noNumber += (++number == 5 ? "two" : line) + "\n";  // line 5 holds CurrentRound
  dir.Write("word.ini", noNumber);
  dir.Write("short.ini", "TOURNEY_FILE\n1\n1\n");
  const struct {
    std::string file;
    std::string said;
  } loads[] = {
      {dir.File("missing.ini"), "'" + dir.File("missing.ini") + "': No such file or directory.\n"},
      {dir.File(""), "'" + dir.File("") + "': Is a directory.\n"},
      {dir.File("word.ini"), "'" + dir.File("word.ini") + "': damaged at line 5.\n"},
      {dir.File("short.ini"), "'" + dir.File("short.ini") + "': damaged at line 4.\n"},
  };
  for (const auto& load : loads) {
    EXPECT_EQ(Printed([&] { EXPECT_FALSE(tourney.Load(load.file)); }), "Can't load the tourney from " + load.said);
  }
  // Still the value from BuildTourney, after four failed loads.
  EXPECT_EQ(tourney.CurrentRound, 2);

  const std::string nowhere = dir.File("no/such/dir/t.ini");
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(tourney.Save(nowhere)); }),
            "Can't save the tourney to '" + nowhere + "': No such file or directory.\n");
}
