// A files path typed relative to where the program started names the same
// directory for every game, although the Runner changes into it for each.
#include <gtest/gtest.h>

#include <filesystem>

#include "PtySession.h"

namespace {

const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

struct FilesPathCase {
  const char* typed;      // as the operator sets it
  const char* directory;  // where the games must end up
  int concurrency;
};

class FilesPathSession : public ::testing::TestWithParam<FilesPathCase> {};

TEST_P(FilesPathSession, EveryGameIsPlayedAndCollectedInTheSameDirectory) {
  const FilesPathCase& c = GetParam();
  PtySession session;
  std::filesystem::create_directories(session.Path(c.directory));
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini",
                    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
                    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n");
  session.Start();
  session.TypeLines("set ec off\nset WinboardPath \"" + kBoard +
                    "\"\nset RunnerInterval 100\nreadplayers players.ini\n"
                    "set Type r\nset Rounds 2\nset SubRounds 4\nset fp \"" +
                    c.typed + "\"\nset Concurrency " + std::to_string(c.concurrency) +
                    "\naddplayer Alpha\naddplayer Beta\ncreaterrgames\nspool -a\nrun");
  for (int game = 1; game <= 4; ++game)
    ASSERT_TRUE(session.WaitForScreen("Game " + std::to_string(game) + ": ", 60)) << session.Screen();
  session.Type("save");
  session.Type("get to");
  ASSERT_TRUE(session.WaitForScreen("    FilesPath           " + std::string(c.typed) + "\n")) << "kept as typed\n"
                                                                                               << session.Screen();
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  ExpectTexts(session.Screen(), {"Game 1: Alpha - Beta : 1 - 0\n", "Game 4: Beta - Alpha : 1/2 - 1/2\n"},
              {"result not found", "UNKNOWN"});
  const std::string dir = std::string(c.directory) + "/";
  const std::string calls = session.ReadFile(dir + "board-calls.txt");
  for (int game = 1; game <= 4; ++game)
    EXPECT_NE(calls.find("/sgf=" + session.Path(dir + "g" + std::to_string(game) + ".PGN")), std::string::npos)
        << calls;
  // The tourney file is named from where the program started, as Load takes it after a restart.
  EXPECT_TRUE(session.Exists("tourney.ini")) << "saved where it was named";
  EXPECT_FALSE(session.Exists(dir + "tourney.ini")) << "not in the files directory";
  EXPECT_FALSE(session.Exists(dir + c.directory)) << "no directory nests inside the files directory";
}

INSTANTIATE_TEST_SUITE_P(Relative, FilesPathSession,
                         ::testing::Values(FilesPathCase{"games/", "games", 1}, FilesPathCase{"games", "games", 2},
                                           FilesPathCase{"my games/", "my games", 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace

namespace {

struct TourneyFilesCase {
  const char* name;
  const char* typed;      // the files path as typed; "@" stands for the session's directory
  const char* directory;  // where it is, relative to the session's directory
  bool exists;            // made before the program starts
  int concurrency;
};

// The round robin of four players (six games) as the game list of a tourney file.
const char* const kFourPlayers =
    "PLAYER_FILE\n"
    "PLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\nPLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n"
    "PLAYER\nName:\nGamma\nProgramExe:\nwin\nEND_PLAYER\n\nPLAYER\nName:\nDelta\nProgramExe:\ndraw\nEND_PLAYER\n\n";

// A game its board finished while the program was not running.
const char* const kFinishedGame =
    "[Event \"Board match\"]\n[White \"w\"]\n[Black \"b\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 "
    "4. Qxf7# 1-0\n\n";

class TourneyFilesSession : public ::testing::TestWithParam<TourneyFilesCase> {};

// Whatever the current directory when a result is collected (the Runner
// changes it for every game), the tourney PGN, the HTML table and the slots
// lie in the files directory and the tourney file where it was named.
TEST_P(TourneyFilesSession, EverythingTheTourneyWritesStaysWhereItBelongs) {
  const TourneyFilesCase& c = GetParam();
  Session session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  std::string typed = c.typed;
  if (typed[0] == '@') typed = session.Dir() + typed.substr(1);
  const std::string dir = std::string(c.directory) + "/";
  if (c.exists) std::filesystem::create_directories(session.Path(c.directory));
  session.WriteFile("players.ini", kFourPlayers);
  const std::string settings = "set ec off\nset WinboardPath \"" + kBoard +
                               "\"\nset RunnerInterval 100\nset GameStartWait 0\nset GameEndWait 0\nset AutoSave on\n"
                               "set Concurrency " +
                               std::to_string(c.concurrency) + "\n";
  std::string out = session.Run(settings + "readplayers players.ini\nset Type r\nset fp \"" + typed +
                                "\"\naddallplayers\ncreaterrgames\nspool -a\nsave \"r.ini\"\ngame 3\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  // Shown as composed, not as the path it is opened by.
  const std::string composed = typed + (typed.back() == '/' ? "" : "/") + "g3.PGN";
  ExpectTexts(out, {"    PgnFile: '" + composed + "'\n"}, {});

  // Game 3's board finished while the program was away: collected when the Runner starts.
  if (c.exists) session.WriteFile(dir + "g3.PGN", kFinishedGame);
  out = session.Run(settings +
                    "load \"r.ini\"\nrun\n$w = 0 ;\n$p = NextGame('-sta', 'spo') ;\n"
                    "while $p > 0 && $w < 600\nsleep 100\n$w += 1 ;\n$p = NextGame('-sta', 'spo') ;\nendwhile\n"
                    "quit wait\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, {"Game 6: "}, {"Can't open file", "Error copying"});

  // Started again, the tourney file has every game collected.
  out = session.Run("set ec off\nload \"r.ini\"\nprintl NextGame('-sta', 'spo')\nquit\n");
  ExpectTexts(out, {"Tourney loaded.\n", "\n-1\n"}, {});

  const std::string pgn = session.ReadFile(dir + "default.pgn");
  for (int game = 1; game <= 6; ++game)
    EXPECT_EQ(CountOccurrences(pgn, "[Number \"" + std::to_string(game) + "\"]"), 1u) << game << "\n" << pgn;
  EXPECT_TRUE(session.Exists(dir + "table.htm"));
  EXPECT_TRUE(session.Exists("r.ini"));
  for (const std::string& stray : std::vector<std::string>{"default.pgn", "table.htm", "slot1", "slot2"})
    EXPECT_FALSE(session.Exists(stray)) << stray << " in the program's directory";
  for (const std::string& stray : std::vector<std::string>{"r.ini", "r.ini.bak", c.directory})
    EXPECT_FALSE(session.Exists(dir + stray)) << stray << " in the files directory";
}

INSTANTIATE_TEST_SUITE_P(FilesPaths, TourneyFilesSession,
                         ::testing::Values(TourneyFilesCase{"Relative", "games/", "games", true, 1},
                                           TourneyFilesCase{"Absolute", "@/games/", "games", true, 1},
                                           TourneyFilesCase{"Missing", "new games", "new games", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A files directory that can't be made stops the Runner before any game
// starts elsewhere.
TEST(FilesPathRefusalSession, TheRunnerStopsWhenItCantMakeTheFilesDirectory) {
  PtySession session;
  session.WriteFile("afile", "not a directory\n");
  session.WriteFile("players.ini", kFourPlayers);
  session.Start();
  session.TypeLines("set ec off\nset WinboardPath \"" + kBoard +
                    "\"\nreadplayers players.ini\nset Type r\nset fp \"afile/games/\"\naddallplayers\n"
                    "createrrgames\nspool -a\nrun");
  ASSERT_TRUE(session.WaitFor("Runner stopped: can't make the files directory '")) << session.Plain();
  ASSERT_TRUE(session.WaitFor("afile/games/' (")) << session.Plain();
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit()) << session.Plain();
  EXPECT_EQ(session.Plain().find("Starting game"), std::string::npos) << session.Plain();
  EXPECT_FALSE(session.Exists("default.pgn"));
}

}  // namespace
