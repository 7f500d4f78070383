// Spooling: the composed board command line, which game is spooled, the
// queue order and the Spool command's answers.
#include <algorithm>
#include "platform/Output.h"
#include "settings/Settings.h"

#include "RunningFixture.h"
#include "platform/Process.h"
#include "running/Spooler.h"
#include "script/SymbolTable.h"

using namespace platform;
using namespace script;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

// One board setting with the complete line expected from it. The name becomes part of the test's
// name, so it must be unique and made of letters and digits only.
struct LineCase {
  const char* name;
  const char* winboard;
  bool ponder;
  // Both are in seconds, and fractions are allowed.
  double time, inc;
  int mps;
  const char* tourneyWhite;
  const char* tourneyBlack;
  const char* whiteDir;
  const char* whiteProgram;
  const char* whiteInit;
  const char* blackDir;
  const char* blackProgram;
  const char* blackInit;
  const char* expected;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

// Compares the whole line, so the order of the options and even the doubled blanks count. The
// white player carries options for both colours, and only /wonly may turn up in the line.
TEST_P(CommandLineTest, ComposesThePiecesInOrder) {
  const LineCase& c = GetParam();
  Tourney tourney("t", Output::Instance(), Settings::Instance());
  tourney.Ponder = c.ponder;
  tourney.Time = c.time;
  tourney.Inc = c.inc;
  tourney.Mps = c.mps;
  tourney.WhiteOptions = c.tourneyWhite;
  tourney.BlackOptions = c.tourneyBlack;
  Player white, black;
  white.Dir = c.whiteDir;
  white.ProgramExe = c.whiteProgram;
  white.InitString = c.whiteInit;
  white.WhiteOptions = "/wonly";
  white.BlackOptions = "/never-as-white";
  black.Dir = c.blackDir;
  black.ProgramExe = c.blackProgram;
  black.InitString = c.blackInit;
  EXPECT_EQ(Spooler::ComposeCommandLine(tourney, c.winboard, "d:\\t\\g12.PGN", &white, &black), c.expected);
}

// The time turns from seconds into minutes: 300 gives "/tc 5", 90 gives "1:30", 59 gives "0:59"
// and 62.5 gives "1:02.5". With 40 moves per session the increment of 7 is written as -1, while
// without a session it is passed as it is. A program name stands bare, in double quotes when it
// holds a blank, or in single quotes together with its init string. An empty directory leaves out
// its /fd or /sd option.
INSTANTIATE_TEST_SUITE_P(
    Pieces, CommandLineTest,
    ::testing::Values(LineCase{"DocumentedExample", "c:\\wb\\winboard.exe", false, 300, 0, 0, "", "", "c:\\e\\a",
                               "a.exe", "", "c:\\e b", "b.exe", "-x",
                               "@\"c:\\wb\\winboard.exe\"  /xponder /cp /mg 1 /sgf=\"d:\\t\\g12.PGN\" /tc 5 "
                               "/inc 0 /mps 0 /clock /thinking /xlegal /fd=\"c:\\e\\a\" /fcp=a.exe /wonly "
                               "/sd=\"c:\\e b\" /scp='b.exe -x'  /debug /xexit /xpopup /autoflag "},
                      LineCase{"SecondsMovesAndBlanks", "/opt/my board", true, 59, 7, 40, "/tw", "/tb", "", "my prog",
                               "", "", "prog.exe", "-hash 32",
                               "@\"/opt/my board\"  /ponder /cp /mg 1 /sgf=\"d:\\t\\g12.PGN\" /tc 0:59 /inc -1 "
                               "/mps 40 /clock /thinking /xlegal /tw /tb /fcp=\"my prog\" /wonly "
                               "/scp='prog.exe -hash 32'  /debug /xexit /xpopup /autoflag "},
                      LineCase{"MinutesAndSeconds", "b", false, 90, 2, 0, "", "", "", "w", "", "", "x", "",
                               "@b  /xponder /cp /mg 1 /sgf=\"d:\\t\\g12.PGN\" /tc 1:30 /inc 2 /mps 0 "
                               "/clock /thinking /xlegal /fcp=w /wonly /scp=x  /debug /xexit /xpopup /autoflag "},
                      LineCase{"TwoSecondsPlusFiftyMilliseconds", "b", false, 2, 0.05, 0, "", "", "", "w", "", "", "x",
                               "",
                               "@b  /xponder /cp /mg 1 /sgf=\"d:\\t\\g12.PGN\" /tc 0:02 /inc 0.05 /mps 0 "
                               "/clock /thinking /xlegal /fcp=w /wonly /scp=x  /debug /xexit /xpopup /autoflag "},
                      LineCase{"DecimalSecondsPastAMinute", "b", false, 62.5, 1.25, 0, "", "", "", "w", "", "", "x", "",
                               "@b  /xponder /cp /mg 1 /sgf=\"d:\\t\\g12.PGN\" /tc 1:02.5 /inc 1.25 /mps 0 "
                               "/clock /thinking /xlegal /fcp=w /wonly /scp=x  /debug /xexit /xpopup /autoflag "}),
    [](const auto& info) { return std::string(info.param.name); });

// Every path of the board's command line reaches the board as one word,
// exactly as it was written, whatever the shell would make of it.
class ShellWordTest : public RunningFixture {
 protected:
  // The arguments the shell gives the board for the line (its leading '@'
  // dropped as the Runner does), one per line.
  std::vector<std::string> BoardArguments(const std::string& line) {
    // The script is written on each call but runs only if the line names it; a test may put its
    // own board in the line instead. Either way the output lands in args.txt, through the
    // redirection added to the end of the line.
    const std::string script = Path("args.sh");
    // A for loop without a list walks the script's arguments, and the quoted "$a" keeps blanks
    // inside one argument together. printf with %s prints backslashes unchanged, which echo does
    // not do in every shell.
    WriteFile(script, "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Process::RunShell(line.substr(1) + " > " + Path("args.txt"));
    std::vector<std::string> arguments;
    std::stringstream text(ReadFile(Path("args.txt")));
    // Arguments are told apart by line ends alone, so a value under test must not contain a
    // newline.
    for (std::string argument; std::getline(text, argument);) arguments.push_back(argument);
    return arguments;
  }
};

// The same two players are composed twice with the colours exchanged. White's settings use the
// options beginning with /f and Black's those beginning with /s, so the settings must follow the
// player and not the place in the line.
TEST(SpoolerEngineSettings, APlayersEngineSettingsGoWithTheColourItPlays) {
  Tourney tourney("t", Output::Instance(), Settings::Instance());
  tourney.Time = 60;
  Player a, b;
  a.ProgramExe = "a";
  // The blank in "Skill Level" makes the shell split the option, so the whole argument, its
  // /fOptions= part included, is expected inside double quotes.
  a.Engine.Options = "Hash=16,Skill Level=5";
  a.Engine.Time = "1.5";
  a.Engine.Inc = "0.1";
  a.Engine.Nodes = "5000";
  b.ProgramExe = "b";
  b.Engine.MoveTime = "0.2";
  b.Engine.Depth = "bad";  // left out
  // Here a is White. Its time of 1.5 seconds appears as "0:1.5", and b's time per move becomes
  // /sst 0.2. The expected text runs on to /debug, which proves that b's unusable depth left
  // nothing behind.
  const std::string aWhite = Spooler::ComposeCommandLine(tourney, "board", "g1.PGN", &a, &b);
  EXPECT_NE(aWhite.find("/fcp=a \"/fOptions=Hash=16,Skill Level=5\" /ftc 0:1.5 /finc 0.1 /fnodes 5000 "
                        "/scp=b /sst 0.2  /debug"),
            std::string::npos)
      << aWhite;
  // With the colours exchanged a's values are the same, but they now come after /scp and start
  // with /s, and b's time per move turns from /sst into /fst.
  const std::string aBlack = Spooler::ComposeCommandLine(tourney, "board", "g2.PGN", &b, &a);
  EXPECT_NE(aBlack.find("/fcp=b /fst 0.2 /scp=a \"/sOptions=Hash=16,Skill Level=5\" /stc 0:1.5 /sinc 0.1 "
                        "/snodes 5000  /debug"),
            std::string::npos)
      << aBlack;
}

TEST_F(ShellWordTest, ValuesSurviveTheShellAndPlainOnesStayAsTheyAre) {
  // The values cover blanks, tabs, both kinds of quotes, backslashes at the end and before a
  // quote, and characters the shell would expand, redirect or run.
  for (const std::string value :
       {"plain/path-1.PGN", "my games/", "a&b", "$(touch pwned)", "`touch pwned`", "x;touch pwned", "it's",
        "say \"hi\"", "c:\\e b", "c:\\dir\\", "back\\\"slash", "$HOME", "*", "~x", "tab\there", "a|b>c"}) {
    const std::string word = Process::ShellWord(value);
    // Comparing with a list of one element checks two things at once: the text is unchanged, and
    // it was not split into several words or dropped.
    EXPECT_EQ(BoardArguments("@" + Path("args.sh") + " " + word), std::vector<std::string>{value}) << word;
  }
  EXPECT_FALSE(FileExists(Path("pwned")));
  EXPECT_EQ(Process::ShellWord("/opt/board"), "/opt/board");
  // Inside double quotes the shell keeps a backslash that stands before an ordinary letter, so the
  // one before the e needs no doubling.
  EXPECT_EQ(Process::ShellWord("c:\\e b"), "\"c:\\e b\"");
}

TEST_F(ShellWordTest, FilesPathDirAndBoardPathAreQuotedTheEngineCommandIsNot) {
  const std::string boardDir = Path("my board & co");
  std::filesystem::create_directories(boardDir);
  // Directory and file name hold blanks, an ampersand and a command substitution. If the path were
  // not quoted as a whole the script would not be found, and no arguments would come back.
  const std::string board = boardDir + "/args $(x).sh";
  WriteFile(board, "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done\n");
  std::filesystem::permissions(board, std::filesystem::perms::owner_all);
  tourney_->FilesPath = Path("games $(touch pwned)/");
  Player white, black;
  white.Dir = "/e/a;touch pwned";
  white.ProgramExe = "engine";
  white.InitString = "-x 1";
  black.ProgramExe = "other";
  // PgnPathFor puts the game's file name, g3.PGN, straight after FilesPath, which therefore has to
  // end with a slash.
  const std::string line =
      Spooler::ComposeCommandLine(*tourney_, board, Spooler::PgnPathFor(*tourney_, 3), &white, &black);
  const std::vector<std::string> arguments = BoardArguments(line);
  // Looks for one complete argument anywhere in the list, because the line also carries many
  // options this test does not care about.
  const auto has = [&](const std::string& argument) {
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
  };
  EXPECT_TRUE(has("/sgf=" + Path("games $(touch pwned)/g3.PGN"))) << line;
  EXPECT_TRUE(has("/fd=/e/a;touch pwned")) << line;
  // The program and its init string arrive as a single argument with a blank between them, so the
  // board gets the engine's whole command and does not take -x for an option of its own.
  EXPECT_TRUE(has("/fcp=engine -x 1")) << line;
  EXPECT_TRUE(has("/scp=other")) << line;
  EXPECT_FALSE(FileExists(Path("pwned")));
}

class SpoolerTest : public RunningFixture {
 protected:
  // The base set-up must run first, since it creates the tourney that the players and games are
  // added to. The players get the numbers 1 to 3 in the order they are added, and the games name
  // them by these numbers.
  void SetUp() override {
    RunningFixture::SetUp();
    AddPlayer("Alpha", "win");
    AddPlayer("Beta", "draw");
    AddPlayer("Gamma", "loss");
    // Game list order is not round order: game 1 is round 2.
    tourney_->AddGame(1, 2, 2, 1);
    // The third argument is the round. Together the list is: game 1 Alpha-Beta in round 2, game 2
    // Beta-Gamma and game 3 Gamma-Alpha in round 1, and game 4 Alpha-Gamma in round 3. The
    // expected numbers in the tests below rest on this.
    tourney_->AddGame(2, 3, 1, 1);
    tourney_->AddGame(3, 1, 1, 1);
    tourney_->AddGame(1, 3, 3, 1);
  }
};

TEST_F(SpoolerTest, NextGameIsTheFirstOfTheLowestRoundAndGetsItsFileAndQueuePlace) {
  WriteFile(Path("g2.PGN"), "stale game of an earlier run");
  // A counter that starts at 7 shows that the game takes the current value as its queue place and
  // that the counter then moves on to 8.
  tourney_->SpoolCounter = 7;
  // Game number 0 asks for the next game. Rounds 2, 1, 1 and 3 make game 2 the first one of the
  // lowest round.
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 0, context_));
  const Game& game = GameNumber(2);
  EXPECT_EQ(game.Status, GameStatus::SPOOLED);
  EXPECT_EQ(game.PgnFile, Path("g2.PGN"));
  EXPECT_EQ(game.SpoolOrder, 7u);
  EXPECT_EQ(tourney_->SpoolCounter, 8u);
  EXPECT_NE(game.CmdLine().find("/sgf=" + Path("g2.PGN") + " "), std::string::npos);
  EXPECT_FALSE(FileExists(Path("g2.PGN"))) << "an old game file must not pass for the result";
  EXPECT_NE(Messages().find("Game 2 spooled.\n"), std::string::npos);
  // Spooling also publishes the game number to scripts, as the variable $SpoolGNumber.
  double number = 0;
  ASSERT_TRUE(SymbolTable::Current().GetNumber("$SpoolGNumber", number));
  EXPECT_EQ(number, 2);

  // Game 2 is now spooled and no longer a candidate, so the other game of round 1 comes next,
  // still ahead of game 1 in round 2.
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 0, context_));
  EXPECT_EQ(GameNumber(3).Status, GameStatus::SPOOLED);
}

// Each spooling hands out a fresh queue place. Counting from n, game 1 gets n, game 4 gets n + 1,
// and game 1 is then moved to n + 2, behind game 4.
TEST_F(SpoolerTest, SpoolingAgainMovesTheGameToTheEndOfTheQueueButReadyGamesStay) {
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 1, context_));
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 4, context_));
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 1, context_));
  EXPECT_GT(GameNumber(1).SpoolOrder, GameNumber(4).SpoolOrder);

  GameNumber(3).Status = GameStatus::READY;
  const std::string before = Messages();
  // Asking for a game by its number does not override READY, so a finished game keeps its result.
  EXPECT_FALSE(Spooler::SpoolGame(*tourney_, 3, context_));
  EXPECT_FALSE(Spooler::SpoolGame(*tourney_, 99, context_));
  EXPECT_EQ(Messages(), before) << "a READY or missing game is passed over silently";
  EXPECT_EQ(GameNumber(3).Status, GameStatus::READY);
}

// Spool -a after a restart: a spooled game whose board played on and wrote
// the whole game is collected, not spooled again (which deleted its file and
// played the game a second time).
TEST_F(SpoolerTest, ASpooledGameWhoseFileHoldsTheWholeGameIsCollectedNotSpooledAgain) {
  // A round robin spools every game not READY again.
  tourney_->Type = TourneyType::ROUND_ROBIN;
  // Three rounds cover the whole game list, whose last game is in round 3.
  tourney_->Rounds = 3;
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 1, context_));
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 4, context_));
  // The result stands both in the tag and at the end of the moves, which makes the game complete.
  // The players' names in the file differ from those in the tourney, and it is collected all the
  // same.
  WriteFile(Path("g1.PGN"), "[Event \"x\"]\n[White \"a\"]\n[Black \"b\"]\n[Result \"0-1\"]\n\n1. e4 0-1\n");
  // Cut short: the board was ended in the middle of writing it.
  WriteFile(Path("g4.PGN"), "[Event \"x\"]\n[Result \"1-0\"]\n\n1. e4 e5 2.");
  // Game 4 shows that a Result tag alone is not enough: its file says 1-0 at the top, but the
  // moves break off without a result. It therefore stays in the queue and its partial file is
  // removed.
  Spooler::SpoolAll(*tourney_, context_);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(1).Result, GameResult::BLACK_WIN);
  // A collected game is added to the tourney's own PGN file, marked with its game number.
  EXPECT_NE(ReadFile(Path("tourney.pgn")).find("[Number \"1\"]"), std::string::npos);
  EXPECT_EQ(GameNumber(4).Status, GameStatus::SPOOLED);
  EXPECT_FALSE(FileExists(Path("g4.PGN")));
}

// The steps build on one another: each call spools some of the four games and leaves fewer for the
// next, so their order cannot be changed freely.
TEST_F(SpoolerTest, RoundsPlayersAndAll) {
  // Round 0 stands for the lowest round that still has games to spool, here round 1 with games 2
  // and 3.
  EXPECT_TRUE(Spooler::SpoolRound(*tourney_, 0, context_));
  EXPECT_EQ(GameNumber(2).Status, GameStatus::SPOOLED);
  EXPECT_EQ(GameNumber(3).Status, GameStatus::SPOOLED);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::NOTHING_DONE);

  EXPECT_FALSE(Spooler::SpoolPlayer(*tourney_, 9, context_));
  EXPECT_NE(Messages().find("Player number 9 does not exist in this tourney!\n"), std::string::npos);
  EXPECT_TRUE(Spooler::SpoolPlayer(*tourney_, 2, context_));  // only game 1 is left for Beta
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  // Beta plays in games 1 and 2 only, and both are spooled by now, so the call reports failure and
  // queues nothing.
  EXPECT_FALSE(Spooler::SpoolPlayer(*tourney_, 2, context_));
  EXPECT_NE(Messages().find("All games of player 2 are already either spooled or ready!\n"), std::string::npos);

  // In a gauntlet SpoolAll passes over games already spooled, unlike in a round robin. So the
  // first call takes just game 4, and the second finds nothing and returns false.
  tourney_->Type = TourneyType::GAUNTLET;
  EXPECT_TRUE(Spooler::SpoolAll(*tourney_, context_));
  EXPECT_EQ(GameNumber(4).Status, GameStatus::SPOOLED);
  EXPECT_FALSE(Spooler::SpoolAll(*tourney_, context_));
  EXPECT_FALSE(Spooler::SpoolRound(*tourney_, 0, context_));
  EXPECT_NE(Messages().find("All games are either spooled or ready!\n"), std::string::npos);
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  // The list is complete: a game that is not named here must not be SPOOLED after the command.
  std::vector<int> spooled;  // game numbers SPOOLED afterwards
  const char* message;       // printed (empty: no check)
};

// SpoolerTest already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SpoolCommandTest : public SpoolerTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SpoolCommandTest, Answers) {
  const CommandCase& c = GetParam();
  Spooler::SpoolCommand(*tourney_, c.args, context_);
  // Goes through all four games of the set-up and compares both ways, so a game spooled by mistake
  // fails the case just like one left out.
  for (int number = 1; number <= 4; ++number) {
    bool expected = std::find(c.spooled.begin(), c.spooled.end(), number) != c.spooled.end();
    EXPECT_EQ(GameNumber(number).Status == GameStatus::SPOOLED, expected) << "game " << number;
  }
  EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
}

// Options are accepted in short and long forms and in other letter case, and a bare number means a
// game. "gam" finds Gamma, who plays in games 2, 3 and 4. Without a number -round takes the lowest
// round, but -p without a player is refused. The refused commands leave every game unspooled.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SpoolCommandTest,
    ::testing::Values(CommandCase{"None", {}, {2}, "Spooling the next game.\nGame 2 spooled.\n"},
                      CommandCase{"Next", {"-next"}, {2}, "Game 2 spooled.\n"},
                      CommandCase{"All", {"-All"}, {1, 2, 3, 4}, "Game 4 spooled.\n"},
                      CommandCase{"RoundGiven", {"-r", "2"}, {1}, "Game 1 spooled.\n"},
                      CommandCase{"RoundLowest", {"-round"}, {2, 3}, "Game 3 spooled.\n"},
                      CommandCase{"GameGiven", {"-g", "4"}, {4}, "Game 4 spooled.\n"},
                      CommandCase{"BareNumber", {"3"}, {3}, "Game 3 spooled.\n"},
                      CommandCase{"PlayerByName", {"-p", "gam"}, {2, 3, 4}, "Game 4 spooled.\n"},
                      CommandCase{"PlayerMissing", {"-p"}, {}, "You must specify player.\n"},
                      CommandCase{"PlayerUnknown", {"-p", "zeta"}, {}, "Can't find player 'zeta'.\n"},
                      CommandCase{"Nonsense", {"xyz"}, {}, "I just don't know what you mean by 'xyz'.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoolerTest, CommandRefusesAWrongBoardPath) {
  // The path is changed after the set-up and still takes effect, so it is looked up when the
  // command runs. The check comes before any spooling: even game 2, the next in line, stays
  // untouched.
  settings_.WinboardPath = Path("no-such-board");
  Spooler::SpoolCommand(*tourney_, {"-a"}, context_);
  EXPECT_EQ(GameNumber(2).Status, GameStatus::NOTHING_DONE);
  EXPECT_NE(Messages().find("Your Winboard path is incorrect; I can't open file\n'" + Path("no-such-board") +
                            "'. There's no use spooling games with incorrect winboard path.\n"),
            std::string::npos);
}

// The command announces what it is about to do before it looks for a game, so both lines appear.
// The wording for a missing next game, "either ready or spooled", differs from the "either spooled
// or ready" that follows a failed SpoolAll or SpoolRound.
TEST_F(SpoolerTest, NothingLeftToSpool) {
  for (auto& game : tourney_->Games) game->Status = GameStatus::READY;
  Spooler::SpoolCommand(*tourney_, {}, context_);
  EXPECT_NE(Messages().find("Spooling the next game.\nAll games are either ready or spooled!\n"), std::string::npos);
}

}  // namespace
