/*
 * Checks how a PlayerList is filled from files and written back. ReadPlayers takes two kinds of
 * input: PLAYER_FILE records, with a key and its value on alternating lines, and a winboard.ini,
 * whose engine lists go line by line into players. Reading into a list that already knows a name
 * merges into that player, so tests that need a clean result start a fresh PlayerList. Small files
 * are written to a temporary directory, and both the players and the printed messages are
 * compared.
 */
#include "TourneyFixture.h"

#include "settings/Settings.h"
#include "tourney/PlayerFile.h"
#include "tourney/WinboardIni.h"

using namespace tourney;

class PlayerFileTest : public TourneyFixture {
 protected:
  // EXPECT_NE records a missing player but does not stop the test, so an empty player is returned
  // to keep the caller's checks from reading through null. It is static because a reference to it
  // leaves the function.
  const Player& Named(const std::string& name) {
    const Player* player = list.FindByName(name);
    EXPECT_NE(player, nullptr) << name;
    static Player none;
    return player != nullptr ? *player : none;
  }
  TempDir dir;
};

TEST_F(PlayerFileTest, WriteThenReadGivesTheSamePlayers) {
  list.CreatePlayer("Crafty 18", "/opt/crafty", "-hash 32", "/w", "/b", "crafty", "strong", 2500);
  list.CreatePlayer("Gnu", "", "", "", "", "gnuchess", "", 0);
  ASSERT_TRUE(list.WritePlayers(dir.File("players.ini")));
  // Finding the text at position 0 with rfind makes this a test of how the file begins; the keys
  // after ProgramExe are not pinned here.
  EXPECT_EQ(
      dir.Read("players.ini")
          .rfind("PLAYER_FILE\nPLAYER\nName:\nCrafty 18\nWhiteOptions:\n/w\nBlackOptions:\n/b\nProgramExe:\ncrafty\n",
                 0),
      0u);

  PlayerList copy(tourney);
  ASSERT_TRUE(copy.ReadPlayers(dir.File("players.ini")));
  ASSERT_EQ(copy.Count(), 2u);
  const Player& crafty = *copy.Players[0];
  EXPECT_EQ(crafty.Name, "Crafty 18");
  EXPECT_EQ(crafty.Dir, "/opt/crafty");
  EXPECT_EQ(crafty.InitString, "-hash 32");
  EXPECT_EQ(crafty.WhiteOptions, "/w");
  EXPECT_EQ(crafty.Group, "strong");
  // The rating of 2500 given above does not come back from the file: the copy starts at 0.
  EXPECT_EQ(crafty.Rating, 0);
  EXPECT_EQ(copy.Players[1]->Number, 2);

  // Reading again merges: no new players, equal options stay single.
  ASSERT_TRUE(copy.ReadPlayers(dir.File("players.ini")));
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Players[0]->WhiteOptions, "/w");
}

TEST_F(PlayerFileTest, EngineSettingsFollowTheOtherKeysOnlyWhereSet) {
  list.CreatePlayer("SF", "", "", "", "", "stockfish", "", 0);
  list.CreatePlayer("Old", "", "", "", "", "old", "", 0);
  PlayerEngine engine;
  engine.Options = "Hash=16,Skill Level=5";
  engine.Time = "1.5";
  engine.Depth = "12";
  engine.Keep = "on";
  list.SetEngine("SF", engine);
  ASSERT_TRUE(list.WritePlayers(dir.File("p.ini")));
  const std::string text = dir.Read("p.ini");
  // The settings left unset, Inc and Mps, get no key at all: Time is followed directly by Depth.
  EXPECT_NE(text.find("Dir:\n\nEngineOptions:\nHash=16,Skill Level=5\nTime:\n1.5\nDepth:\n12\nKeepEngine:\non\n"
                      "END_PLAYER\n"),
            std::string::npos)
      << text;
  // The board keeps the engine after its game, whichever colour it played.
  EXPECT_EQ(engine.BoardOptions('f'), "\"/fOptions=Hash=16,Skill Level=5\" /ftc 0:1.5 /fdepth 12 /reuse ");
  // The colour letter goes into the option names, except for keeping the engine, which is /reuse
  // for 'f' and /reuse2 for 's'. The options are quoted as a whole because "Skill Level" holds a
  // space.
  EXPECT_EQ(engine.BoardOptions('s'), "\"/sOptions=Hash=16,Skill Level=5\" /stc 0:1.5 /sdepth 12 /reuse2 ");
  // A player without them is written as before.
  EXPECT_NE(text.find("Name:\nOld\n"), std::string::npos);
  // InitString and Dir are written even when empty, unlike the engine settings, so END_PLAYER
  // comes right after Dir's empty value.
  EXPECT_NE(text.find("InitString:\n\nDir:\n\nEND_PLAYER\n"), std::string::npos);

  PlayerList copy(tourney);
  ASSERT_TRUE(copy.ReadPlayers(dir.File("p.ini")));
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Players[0]->Engine.Options, "Hash=16,Skill Level=5");
  EXPECT_EQ(copy.Players[0]->Engine.Time, "1.5");
  EXPECT_EQ(copy.Players[0]->Engine.Depth, "12");
  EXPECT_TRUE(copy.Players[0]->Engine.KeepsEngine());
  EXPECT_TRUE(copy.Players[1]->Engine.IsEmpty());

  // Values that do not fit are said and left out; the rest of the record reads.
  dir.Write("bad.ini",
            "PLAYER_FILE\nPLAYER\nName:\nB\nProgramExe:\nb\nInc:\nfast\nMps:\n40\nKeepEngine:\nmaybe\nEND_PLAYER\n");
  PlayerList bad(tourney);
  EXPECT_EQ(Printed([&] { bad.ReadPlayers(dir.File("bad.ini")); }),
            "Inc 'fast' not used: a number of seconds from 0 is needed.\n"
            "KeepEngine 'maybe' not used: on or off is needed.\nPlayer B created.\n");
  EXPECT_FALSE(bad.Players[0]->Engine.KeepsEngine());
  // Mps stands between the two refused values and is still read, so a refused value uses up its
  // own line and the keys after it stay in step.
  EXPECT_EQ(bad.Players[0]->Engine.Mps, "40");
  EXPECT_EQ(bad.Players[0]->Engine.Inc, "");
}

TEST_F(PlayerFileTest, RecordsReadWithLowerCaseKeysAndStopAtAnUnusableOne) {
  dir.Write("p.ini",
            "PLAYER_FILE\r\nPLAYER\r\nname:\r\nAlpha  \t\r\nprogram:\r\nalpha\r\ndir:\r\n/a\r\nEND_PLAYER\r\n\r\n"
            "PLAYER\nName:\nNoExe\nEND_PLAYER\n"
            "PLAYER\nName:\nLate\nProgramExe:\nlate\nEND_PLAYER\n");
  // The first record has CRLF line ends, lower case keys, "program" for ProgramExe and blanks
  // after the name, and still reads as Alpha. The second names no program, which ends the reading:
  // Late is never created, yet the call returns true for what it got.
  ASSERT_TRUE(list.ReadPlayers(dir.File("p.ini")));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Players[0]->Name, "Alpha");
  EXPECT_EQ(list.Players[0]->Dir, "/a");
  EXPECT_EQ(Printed([&] { EXPECT_FALSE(list.ReadPlayers(dir.File("none.ini"))); }),
            "Error opening file '" + dir.File("none.ini") + "'\n");
}

TEST_F(PlayerFileTest, WinboardIniBesideTheProgram) {
  // The directory is cut off at the last slash of either kind and kept as written. A bare program
  // name has no directory to look in and gives an empty path.
  EXPECT_EQ(PlayerFile::WinboardIniBeside("/opt/wb/xboard"), "/opt/wb/winboard.ini");
  EXPECT_EQ(PlayerFile::WinboardIniBeside("c:\\wb\\winboard.exe"), "c:\\wb\\winboard.ini");
  EXPECT_EQ(PlayerFile::WinboardIniBeside("board"), "");

  const std::string saved = settings.WinboardPath;
  // No file of this name is written: only its directory matters for finding winboard.ini. The old
  // path is put back right after the read.
  settings.WinboardPath = dir.File("quorvix-board");
  dir.Write("winboard.ini", "/firstChessProgramNames={Crafty\n}\n");
  const std::string printed = Printed([&] { EXPECT_TRUE(list.ReadPlayers("")); });
  settings.WinboardPath = saved;
  EXPECT_EQ(printed, "Because no player file was specified, file\n'" + dir.File("winboard.ini") +
                         "' is tried.\nPlayer Crafty created.\n");
}

TEST_F(PlayerFileTest, EngineLines) {
  struct Case {
    std::string line;
    bool firstList;
    std::string name, exe, init, dir, white, black, group;
    int32_t rating;
  };
  // The quoted program text is split at its first space, so "GNUChess 5" gives the program
  // GNUChess and the init string 5. Without /name the program's name serves. Options not taken for
  // a field of the player are kept as text, in WhiteOptions for the first list and in BlackOptions
  // for the second. The directory may be given as /fd=, as /sd with blanks around the sign, or as
  // /firstDirectory followed by a space.
  const Case cases[] = {
      {"\"GNUChess 5\" /fd=c:\\gnu /name=Gnu", true, "Gnu", "GNUChess", "5", "c:\\gnu", "", "", "", 0},
      {"Crafty /fd=c:\\crafty /xponder /rating=2500", true, "Crafty", "Crafty", "", "c:\\crafty", "/xponder", "", "",
       2500},
      {"'fruit -x' /sd = \"c:\\my engines\" /group=\"a b\" ; /fd=x", false, "fruit", "fruit", "-x", "c:\\my engines",
       "", "/fd = x", "a b", 0},
      {"\"\\\"c:\\\\p q\\\\e.exe\\\" -v\" /firstDirectory /e", true, "\\\"c:\\\\p", "\\\"c:\\\\p", "q\\\\e.exe\\\" -v",
       "/e", "", "", "", 0},
  };
  for (const Case& c : cases) {
    // A new list for each line keeps players of earlier cases out of the count.
    PlayerList players(tourney);
    WinboardIni::ParseEngineLine(players, c.line, c.firstList);
    ASSERT_EQ(players.Count(), 1u) << c.line;
    const Player& p = *players.Players[0];
    EXPECT_EQ(p.Name, c.name) << c.line;
    EXPECT_EQ(p.ProgramExe, c.exe) << c.line;
    EXPECT_EQ(p.InitString, c.init) << c.line;
    EXPECT_EQ(p.Dir, c.dir) << c.line;
    EXPECT_EQ(p.WhiteOptions, c.white) << c.line;
    EXPECT_EQ(p.BlackOptions, c.black) << c.line;
    EXPECT_EQ(p.Group, c.group) << c.line;
    EXPECT_EQ(p.Rating, c.rating) << c.line;
  }
  PlayerList none(tourney);
  WinboardIni::ParseEngineLine(none, "   \t ", true);
  // Without a program there is no player, even if the line gives a name.
  WinboardIni::ParseEngineLine(none, "\"\" /name=x", true);
  EXPECT_EQ(none.Count(), 0u);
}

TEST_F(PlayerFileTest, WinboardIniListsInTheirForms) {
  dir.Write("engines.txt", "Fruit /fd=/f\nToga\n");
  dir.Write("winboard.ini",
            "/someOption=1\n"
            "/firstChessProgramNames={Crafty /fd=c:\\crafty /xponder\n"
            "\"GNUChess 5\" /name=Gnu\n"
            "}\n"
            "/secondChessProgramNames=\"Crafty /sd=c:\\crafty /nofirst\n"
            "Gnu2\n"
            "\"\n");
  ASSERT_TRUE(list.ReadPlayers(dir.File("winboard.ini")));
  // The two files' worth of lines hold four engines, but Crafty is in both lists and becomes one
  // player: /xponder from the first list goes to white, /nofirst from the second to black.
  ASSERT_EQ(list.Count(), 3u);
  const Player& crafty = Named("Crafty");
  EXPECT_EQ(crafty.WhiteOptions, "/xponder");
  EXPECT_EQ(crafty.BlackOptions, "/nofirst");
  EXPECT_EQ(crafty.Dir, "c:\\crafty");
  EXPECT_EQ(Named("Gnu").InitString, "5");
  EXPECT_EQ(list.Players[2]->Name, "Gnu2");

  PlayerList atSign(tourney);
  const std::string listFile = dir.File("engines.txt");
  // A list may name a file after "@" instead of holding the lines itself; the blanks around the
  // name are not part of it.
  dir.Write("at.ini", "/firstChessProgramNames={ @" + listFile + " }\n");
  ASSERT_TRUE(atSign.ReadPlayers(dir.File("at.ini")));
  ASSERT_EQ(atSign.Count(), 2u);
  EXPECT_EQ(atSign.Players[0]->Name, "Fruit");
  EXPECT_EQ(atSign.Players[0]->Dir, "/f");

  PlayerList empty(tourney);
  // An empty list is valid whether its braces close on the same line or the next, and adds no
  // player.
  dir.Write("empty.ini", "/firstChessProgramNames={}\n/secondChessProgramNames={\n}\n");
  ASSERT_TRUE(empty.ReadPlayers(dir.File("empty.ini")));
  EXPECT_EQ(empty.Count(), 0u);
  dir.Write("plain.ini", "[nothing here]\n");
  EXPECT_TRUE(empty.ReadPlayers(dir.File("plain.ini")));
  dir.Write("short.ini", "/firstChessProgramNames=\n");
  // Nothing follows the equals sign, so there is no list to open. The line is reported, but the
  // read as a whole still returns true, as it does for a file without engine lists.
  EXPECT_EQ(Printed([&] { EXPECT_TRUE(empty.ReadPlayers(dir.File("short.ini"))); }),
            "Can't understand the line '/firstChessProgramNames='");
  EXPECT_EQ(empty.Count(), 0u);
}
