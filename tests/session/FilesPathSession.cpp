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
  EXPECT_TRUE(session.Exists(dir + "tourney.ini")) << "saved in the files directory";
  EXPECT_FALSE(session.Exists(dir + c.directory)) << "no directory nests inside the files directory";
}

INSTANTIATE_TEST_SUITE_P(Relative, FilesPathSession,
                         ::testing::Values(FilesPathCase{"games/", "games", 1}, FilesPathCase{"games", "games", 2},
                                           FilesPathCase{"my games/", "my games", 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
