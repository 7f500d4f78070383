// The operator at a terminal: the program runs on a pseudo-terminal whose
// input stays open, lines are typed as a person types them, and the Runner
// must play its games while nobody touches a key. One case holds a pipe
// open instead, as a script feeding the program would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PtySession.h"

namespace {

const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

const char* const kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n";

const std::vector<std::string> kTourney = {"set ec off",
                                           "set WinboardPath \"" + kBoard + "\"",
                                           "set RunnerInterval 100",
                                           "readplayers players.ini",
                                           "set Type r",
                                           "set Rounds 2",
                                           "set SubRounds 2",
                                           "addplayer Alpha",
                                           "addplayer Beta",
                                           "createrrgames"};

const char* const kUp = "\033[A";
const char* const kLeft = "\033[D";

// The program started in a fresh directory, its first prompt shown.
void StartAtPrompt(PtySession& session) {
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini", kPlayers);
  session.Start();
  ASSERT_TRUE(session.WaitFor("> ")) << session.Plain();
}

void Quit(PtySession& session) {
  session.Type("quit");
  EXPECT_TRUE(session.WaitForExit()) << session.Plain();
}

class HeldInputTest : public ::testing::TestWithParam<PtySession::Input> {};

TEST_P(HeldInputTest, GamesPlayWhileNoKeyIsPressed) {
  PtySession session(GetParam());
  StartAtPrompt(session);
  for (const auto& line : kTourney) session.Type(line);
  session.Type("spool -a");
  session.Type("run");
  ASSERT_TRUE(session.WaitFor("Runner started.")) << session.Plain();
  // From here on no key is pressed until both games have been played.
  ASSERT_TRUE(session.WaitFor("Game 1: Alpha - Beta : 1 - 0", 20)) << session.Plain();
  EXPECT_TRUE(session.WaitFor("Game 2: Beta - Alpha : 1/2 - 1/2", 20)) << session.Plain();
  Quit(session);
}

INSTANTIATE_TEST_SUITE_P(Input, HeldInputTest, ::testing::Values(PtySession::Input::Terminal, PtySession::Input::Pipe),
                         [](const auto& info) {
                           return info.param == PtySession::Input::Terminal ? "Terminal" : "Pipe";
                         });

// The Runner's lines appear above a line that is half typed, which stays
// whole below them and is carried out when Enter is pressed.
TEST(TerminalSession, OutputAppearsAboveTheLineBeingTyped) {
  PtySession session;
  StartAtPrompt(session);
  for (const auto& line : kTourney) session.Type(line);
  session.Type("spool -a");
  session.Type("run");
  session.Keys("printl 'half");
  ASSERT_TRUE(session.WaitFor("Game 2: Beta - Alpha : 1/2 - 1/2", 20)) << session.Plain();
  EXPECT_TRUE(session.WaitForLastLine("> printl 'half")) << session.Screen();
  EXPECT_NE(session.Screen().find("\nGame 1: Alpha - Beta : 1 - 0\n"), std::string::npos) << session.Screen();
  session.Type(" typed'");
  ASSERT_TRUE(session.WaitFor("\nhalf typed\n")) << session.Screen();
  Quit(session);
}

// Arrow keys edit the line and recall earlier ones, also those of an
// earlier run of the program, kept in a file next to the settings.
TEST(TerminalSession, ArrowKeysEditAndRecallLines) {
  PtySession session;
  session.WriteFile("Quorvix.history", "printl 'from before'\n");
  StartAtPrompt(session);
  session.Keys(kUp);
  ASSERT_TRUE(session.WaitForLastLine("> printl 'from before'")) << session.Screen();
  session.Keys("\r");
  ASSERT_TRUE(session.WaitFor("\nfrom before\n")) << session.Plain();
  ASSERT_TRUE(session.WaitForLastLine(">")) << session.Screen();
  session.Keys(std::string("printl 'ac'") + kLeft + kLeft + "b\r");
  ASSERT_TRUE(session.WaitFor("\nabc\n")) << session.Plain();
  ASSERT_TRUE(session.WaitForLastLine(">")) << session.Screen();
  session.Keys(std::string(kUp) + kUp);
  ASSERT_TRUE(session.WaitForLastLine("> printl 'from before'")) << session.Screen();
  session.Keys("\r");
  ASSERT_TRUE(session.WaitFor("\nfrom before\n")) << session.Plain();
  Quit(session);
  const std::string history = session.ReadFile("Quorvix.history");
  EXPECT_NE(history.find("printl 'abc'"), std::string::npos) << history;
  EXPECT_NE(history.find("quit"), std::string::npos) << history;
}

// A line entered while the program is still busy with the one before runs
// without a prompt before it: the program must not draw the prompt for a
// line that is already there (it stayed on screen above the line's output,
// as "> n3"). Each line is entered the moment the output of the one before
// shows, before the next prompt, many times over.
TEST(TerminalSession, LinesEnteredAheadGetNoStalePrompt) {
  PtySession session;
  StartAtPrompt(session);
  const int kLines = 60;
  for (int i = 0; i < kLines; ++i) {
    const std::string word = "n" + std::to_string(i);
    session.Keys("printl '" + word + "'\r");
    ASSERT_TRUE(session.WaitFor("\n" + word + "\n")) << session.Plain();
  }
  ASSERT_TRUE(session.WaitForLastLine(">")) << session.Screen();
  const std::string plain = session.Plain();
  for (int i = 0; i < kLines; ++i) EXPECT_EQ(plain.find("> n" + std::to_string(i) + "\n"), std::string::npos) << plain;
  Quit(session);
}

// The history file keeps the newest lines within its byte budget, however
// large an older file grew, and a link of its name is replaced by a file of
// its own: what the link points to stays as it was.
TEST(TerminalSession, HistoryIsBoundedInBytesAndNeverWrittenThroughALink) {
  const size_t budget = 128 * 1024;
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case& c : {Case{"large file", false}, Case{"link", true}}) {
    PtySession session;
    std::string old;
    for (int i = 0; i < 3000; ++i) old += "printl 'old line " + std::to_string(i) + std::string(200, 'x') + "'\n";
    if (c.link) {
      session.WriteFile("elsewhere.txt", "precious\n");
      ASSERT_EQ(symlink((session.Dir() + "/elsewhere.txt").c_str(), (session.Dir() + "/Quorvix.history").c_str()), 0);
    } else {
      session.WriteFile("Quorvix.history", old);
    }
    StartAtPrompt(session);
    session.Type("printl 'newest'");
    ASSERT_TRUE(session.WaitFor("\nnewest\n")) << session.Plain();
    Quit(session);
    struct stat info {};
    ASSERT_EQ(lstat((session.Dir() + "/Quorvix.history").c_str(), &info), 0) << c.name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
    const std::string history = session.ReadFile("Quorvix.history");
    EXPECT_LE(history.size(), budget) << c.name;
    EXPECT_NE(history.find("printl 'newest'\nquit\n"), std::string::npos) << c.name;
    if (c.link) {
      EXPECT_EQ(session.ReadFile("elsewhere.txt"), "precious\n");
    } else {
      EXPECT_NE(history.find("old line 2999"), std::string::npos);
      EXPECT_EQ(history.find("old line 0x"), std::string::npos);
    }
  }
}

// A FIFO of the history file's name holds no history and must not hold the
// start waiting for a writer; the history written at Quit replaces it.
TEST(TerminalSession, AHistoryFifoDoesNotHoldTheStart) {
  PtySession session;
  ASSERT_EQ(mkfifo((session.Dir() + "/Quorvix.history").c_str(), 0600), 0);
  StartAtPrompt(session);
  session.Type("printl 'started'");
  ASSERT_TRUE(session.WaitFor("\nstarted\n")) << session.Plain();
  Quit(session);
  struct stat info {};
  ASSERT_EQ(lstat((session.Dir() + "/Quorvix.history").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
}

// Tab completes command names, setting names after Set and file names.
TEST(TerminalSession, TabCompletesCommandsSettingsAndFiles) {
  PtySession session;
  session.WriteFile("myscript.tcf", "printl 'script ran'\n");
  StartAtPrompt(session);
  struct Case {
    std::string typed;
    std::string shown;
  };
  for (const Case& c : {Case{"createrr", "> CreateRRGames"}, Case{"set runnerint", "> set RunnerInterval"},
                        Case{"printl 'x' ; myscr", "> printl 'x' ; myscript.tcf"}}) {
    session.Keys(c.typed + "\t");
    EXPECT_TRUE(session.WaitForLastLine(c.shown, 5)) << session.Screen();
    session.Keys("\x15");  // Ctrl-U empties the line
  }
  Quit(session);
}

// With EchoCommands on, a typed line shows once; the log keeps it as before.
TEST(TerminalSession, TypedLineIsShownOnce) {
  PtySession session;
  StartAtPrompt(session);
  session.Type("printl 'shown once'");
  ASSERT_TRUE(session.WaitFor("\nshown once\n")) << session.Plain();
  Quit(session);
  EXPECT_EQ(CountOccurrences(session.Screen(), "printl 'shown once'"), 1u) << session.Screen();
  EXPECT_EQ(CountOccurrences(session.ReadFile("Quorvix.log"), "printl 'shown once'\n"), 2u)
      << session.ReadFile("Quorvix.log");
}

}  // namespace
