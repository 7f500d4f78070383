// Sessions with the real program: its files survive an unasked save, and no
// file name reaches a shell.
#include <gtest/gtest.h>

#include <filesystem>

#include "Session.h"

namespace {

// Each test types commands into a fresh Session, whose Run starts the program once and returns
// what it printed, then checks that text and the files left in the session's directory. The
// directory outlives a Run, so the first test can start the program twice more on the same tourney
// file. The tests that play games use fake-board.sh as the board, where the program name of the
// player with white picks how the game goes.
const char* const kPlayerFile =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nalpha\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\nbeta\nEND_PLAYER\n\n";

TEST(FileSafetySession, QuitWithAutoSaveBeforeLoadKeepsTheTourneyFile) {
  Session session;
  session.WriteFile("players.ini", kPlayerFile);
  // The typed Save writes the file before "set as 1" is given. That setting has to last into the
  // next start, where nothing but quit is typed.
  std::string out = session.Run(
      "ReadPlayers \"players.ini\"\nAddAllPlayers\nset type r\nCreateRRGames\n"
      "Save \"tourney.ini\"\nset as 1\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  const std::string saved = session.ReadFile("tourney.ini");
  // Proves that the file holds a real tourney; otherwise the comparison after the second run could
  // pass on two equally useless texts.
  ASSERT_NE(saved.find("\"Alpha\""), std::string::npos) << out;

  // Started again and quit without Load: the empty tourney must not replace it.
  out = session.Run("quit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  EXPECT_EQ(session.ReadFile("tourney.ini"), saved);
  ExpectTexts(out, {"The tourney is empty, so 'tourney.ini' (a tourney with players or games)"}, {});

  // A Save that is typed is carried out even for an empty tourney, unlike the one at quit, and the
  // text it replaces has to turn up in tourney.ini.bak.
  out = session.Run("set as 0\nSave\nquit\n");
  EXPECT_EQ(session.ReadFile("tourney.ini.bak"), saved);
  ExpectTexts(out, {"Tourney saved.\n"}, {});
}

TEST(FileSafetySession, ViewGivesThePgnFileNameToTheBoardWithoutAShell) {
  Session session;
  // With /bin/echo as the board, the arguments it is given appear in the output. Passed as one
  // word, the name prints "x;echo INJECTED" on a single line; a shell would end the command at ';'
  // and print INJECTED at the start of a line of its own, which is why the forbidden text begins
  // with a newline.
  const std::string out = session.Run("set ec off\nset wp \"/bin/echo\"\nset pgn \"x;echo INJECTED\"\nView\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, {"/ncp /td 0 x;echo INJECTED\n"}, {"\nINJECTED"});
}

TEST(FileSafetySession, LoadAndSaveFailuresSayWhy) {
  Session session;
  // The loader gives up at "four", the fifth line when TOURNEY_FILE counts as the first, and the
  // message must name that line.
  session.WriteFile("bad.ini", "TOURNEY_FILE\n1\n1\nFALSE\nfour\n");
  const std::string out = session.Run("set ec off\nLoad \"nothere.ini\"\nLoad \"bad.ini\"\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out,
              {"Can't load the tourney from 'nothere.ini': No such file or directory.\n"
               "Loading tourney failed!\n",
               "Can't load the tourney from 'bad.ini': damaged at line 5.\n"},
              {});
}

// Spooling typed while a game is played leaves that game and its finished
// file alone, so its result is collected.
TEST(FileSafetySession, SpoolingDuringAGameLeavesTheGameBeingPlayed) {
  Session session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  // The delay keeps game 1 on the board long enough for the spooling commands to arrive while it
  // is still being played.
  session.SetEnv("FAKE_BOARD_DELAY", "2");
  session.WriteFile("players.ini",
                    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nlateend\nEND_PLAYER\n\n"
                    "PLAYER\nName:\nBeta\nProgramExe:\nlateend\nEND_PLAYER\n\n");
  const std::string board = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
  // Only game 1 is spooled before run, so it is the one in play after the first sleep. Then "spool
  // -a" must pass over it and take game 2, and unspool and replay must not disturb it either. The
  // last sleep leaves time to collect its result before quit.
  const std::string out = session.Run("set ec off\nset WinboardPath \"" + board +
                                      "\"\nset RunnerInterval 100\n"
                                      "readplayers players.ini\nset Type r\nset Rounds 2\nset SubRounds 2\n"
                                      "addplayer Alpha\naddplayer Beta\ncreaterrgames\nspool 1\nrun\nsleep 1000\n"
                                      "spool -a\nunspool\nreplay\nsleep 5000\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out,
              {"Game 1 Alpha - Beta is being played; it is left as it is.\n", "Game 1: Alpha - Beta : 1 - 0\n",
               "Game 2 spooled.\n"},
              {"result not found"});
  // No entry would mean that the result was lost, and two that the game was collected twice.
  EXPECT_EQ(CountOccurrences(session.ReadFile("default.pgn"), "[Number \"1\"]"), 1u);
}

// The board gets the game file's name as one word: a blank, ';' or '&' in
// the files path neither loses the game nor runs anything.
TEST(FileSafetySession, GamesArePlayedInAFilesPathThatTheShellWouldSplit) {
  Session session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini",
                    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
                    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n");
  // The trailing slash matters, because the PGN name below is made by putting "t.pgn" straight
  // after this text.
  const std::string files = session.Path("my games; touch pwned & co/");
  std::filesystem::create_directories(files);
  const std::string board = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
  const std::string out =
      session.Run("set ec off\nset WinboardPath \"" + board +
                  "\"\nset RunnerInterval 100\n"
                  "readplayers players.ini\nset Type r\nset Rounds 2\nset SubRounds 2\n"
                  "set fp \"" +
                  files + "\"\nset pgn \"" + files +
                  "t.pgn\"\n"
                  "addplayer Alpha\naddplayer Beta\ncreaterrgames\nspool -a\nrun\nsleep 3000\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  // White's mode decides each game: Alpha has white in game 1 and wins, Beta has white in game 2
  // and draws.
  ExpectTexts(out, {"Game 1: Alpha - Beta : 1 - 0\n", "Game 2: Beta - Alpha : 1/2 - 1/2\n"}, {"result not found"});
  const std::string pgn = session.ReadFile("my games; touch pwned & co/t.pgn");
  EXPECT_NE(pgn.find("[Number \"2\"]"), std::string::npos) << pgn;
  // A shell splitting the path would run "touch pwned", leaving that file in whichever directory
  // was current, while "my" and "co" are names that pieces of the split path could leave behind.
  for (const char* stray : {"pwned", "co", "my", "my games; touch pwned & co/pwned"})
    EXPECT_FALSE(session.Exists(stray)) << stray;
}

}  // namespace
