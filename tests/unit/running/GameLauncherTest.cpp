// Starting boards as Slurm job steps: the srun line, and what the Runner does
// when srun fails (with a stand-in srun from tests/data/running/fake-srun).
#include <chrono>
#include <cstdlib>
#include <thread>

#include "RunningFixture.h"
#include "platform/Process.h"
#include "running/GameLauncher.h"
#include "running/RunnerTiming.h"
#include "running/Spooler.h"
#include "tests/unit/support/TextCount.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

// Set before any thread exists; the boards and the stand-in srun inherit them.
const bool kFakeSrunOnPath = [] {
  const std::string path = std::string(QUORVIX_TEST_DATA) + "/running/fake-srun:" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  setenv("FAKE_BOARD_DELAY", "1", 1);
  return true;
}();

TEST(GameLauncher, JobNamesAndOperatorWords) {
  // Letters, digits, dots, underscores and hyphens stay; each other character becomes one
  // underscore. In the second name the five characters between "-rf" and "x" (space, slash,
  // bracket, space, backquote) give five underscores. A long name is cut to 64 characters before
  // the game number is added, so the number is never lost.
  EXPECT_EQ(GameLauncher::JobName("Test Cup", 7), "quorvix-Test_Cup-g7");
  EXPECT_EQ(GameLauncher::JobName("a;b $(rm -rf /) `x` 'q'", 1), "quorvix-a_b___rm_-rf_____x___q_-g1");
  EXPECT_EQ(GameLauncher::JobName(std::string(200, 'x'), 2), "quorvix-" + std::string(64, 'x') + "-g2");
  // This run's tag: two runs of tourneys of the same name never share a job
  // name, so that a scancel by it ends only this run's step.
  const std::string tag = GameLauncher::RunTag();
  EXPECT_EQ(tag.rfind("h", 0), 0u);
  EXPECT_NE(tag.find("-p" + std::to_string(Process::OwnId())), std::string::npos) << tag;
  // The tag may hold only characters a shell leaves alone: the run file test below expects the job
  // name unquoted.
  EXPECT_EQ(tag.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"),
            std::string::npos)
      << tag;
  EXPECT_EQ(GameLauncher::JobName("Tourney", 1, "hn1-p42"), "quorvix-Tourney-g1-hn1-p42");

  // Quotes group text and vanish, also in the middle of a word, and an empty pair still gives an
  // empty word. Dollar signs, semicolons and pipes are plain text here, since no shell reads the
  // operator's words.
  const struct {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"  --partition=engines \t --cpus-per-task=2 ", {"--partition=engines", "--cpus-per-task=2"}},
      {"--comment='two words' -J\"x y\"", {"--comment=two words", "-Jx y"}},
      {"''", {""}},
      {"$(touch x); rm -rf / | cat", {"$(touch", "x);", "rm", "-rf", "/", "|", "cat"}},
  };
  for (const auto& c : cases) EXPECT_EQ(GameLauncher::SplitWords(c.text), c.words) << c.text;
}

TEST(GameLauncher, OperatorWordsCannotRenameTheStepAndTheBoardLineStaysOneWord) {
  const auto words = GameLauncher::SlurmWords("--job-name=other -p engines -n2", "quorvix-t-g1", "/files/slot1/",
                                              "board /sgf=\"a b.pgn\"; echo x");
  // Stops the test here if the line is too short, before words are read by index from both ends.
  ASSERT_GE(words.size(), 10u);
  EXPECT_EQ(words[0], "srun");
  const auto own = std::find(words.begin(), words.end(), "--job-name=quorvix-t-g1");
  ASSERT_NE(own, words.end());
  // A word that is not found gives end(), which is not less than own, so this also fails if the
  // operator's word was dropped instead of being overridden.
  EXPECT_LT(std::find(words.begin(), words.end(), "--job-name=other"), own);
  // The step's shape comes after the operator's words too, so that it wins.
  EXPECT_LT(std::find(words.begin(), words.end(), "-n2"), std::find(words.begin(), words.end(), "--ntasks=1"));
  EXPECT_LT(std::find(words.begin(), words.end(), "-n2"), std::find(words.begin(), words.end(), "--nodes=1"));
  // The directory and the board line are the last two words, each whole: the quotes, the semicolon
  // and the spaces of the board line do not split it.
  EXPECT_EQ(words[words.size() - 2], "/files/slot1/");
  EXPECT_EQ(words.back(), "board /sgf=\"a b.pgn\"; echo x");
}

TEST(GameLauncher, SlurmArgsThatReshapeTheStepAreRefused) {
  // Short options can be bundled, so the letters have to be walked one by one: -O takes no value
  // and the n in -On2 is refused, whereas -p takes the rest of its word as its value and -pnodes
  // passes. Long options are refused in abbreviated form too, yet --ntasks-per-node is a different
  // option and passes. When the value is a separate word, only the option is named.
  const struct {
    const char* args;
    const char* refused;  // the word named, or null when the words are usable
  } cases[] = {
      {"", nullptr},
      {"--partition=engines --cpus-per-task=2 -p games -c2", nullptr},
      {"-O --exclusive --ntasks-per-node=2 --nodelist=n1 -w n2", nullptr},
      {"-pnodes -Jx", "-Jx"},  // "nodes" is -p's value; -J is not
      {"-O -n2", "-n2"},
      {"-n 2", "-n"},
      {"-On2", "-On2"},
      {"--ntasks=2", "--ntasks=2"},
      {"--ntasks 2", "--ntasks"},
      {"--ntask=2", "--ntask=2"},
      {"-N2", "-N2"},
      {"--nodes=1-2", "--nodes=1-2"},
      {"-J other", "-J"},
      {"--job-name=x", "--job-name=x"},
      {"-D /tmp", "-D"},
      {"--chdir=/tmp", "--chdir=/tmp"},
      {"'--chdir=/a b'", "--chdir=/a b"},
  };
  for (const auto& c : cases) {
    const auto refusal = GameLauncher::RefusedSlurmArgs(c.args);
    if (c.refused == nullptr) {
      // The message is built only when the check fails, that is when there is a refusal to
      // dereference.
      EXPECT_FALSE(refusal) << c.args << ": " << *refusal;
      // Without this the expected text below would be built from a null pointer.
      continue;
    }
    ASSERT_TRUE(refusal) << c.args;
    EXPECT_EQ(*refusal, std::string("SlurmArgs holds '") + c.refused +
                            "'; the program sets the tasks, nodes, job name and directory of each step itself.")
        << c.args;
  }
}

class GameLauncherStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/quorvix-launcher-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The step as a node would run it (the words after srun's options), with
  // its standard error in `err`.
  int RunStep(const std::string& boardDir, const std::string& line) {
    auto words = GameLauncher::SlurmWords("", "quorvix-t-g1", boardDir, line);
    // Everything before /bin/sh is srun and its options. Dropping it runs the same script on this
    // machine without srun.
    words.erase(words.begin(), std::find(words.begin(), words.end(), "/bin/sh"));
    // The redirection is added after the quoting, so the shell acts on it instead of passing it on
    // as a word.
    const std::string script = GameLauncher::ShellLine(words) + " 2>" + err();
    return Process::RunShell(script);
  }
  std::string err() const { return dir_ + "/err.txt"; }
  std::string dir_;
};

TEST_F(GameLauncherStep, RunsInItsDirectoryOrFailsWhenTheNodeLacksIt) {
  // A directory whose name a shell would take apart.
  const std::string odd = dir_ + "/it's a \"dir\" $(x)";
  std::filesystem::create_directory(odd);
  // The relative file name lands in the odd directory only if the step really changed to it. The
  // pwd text read back then shows that the quotes, the spaces and the dollar sign came through
  // unchanged.
  EXPECT_EQ(RunStep(odd, "pwd > here.txt"), 0);
  std::ifstream here(odd + "/here.txt");
  std::string line;
  std::getline(here, line);
  EXPECT_EQ(line, odd);

  // Never the node's /tmp or any other fallback: the step ends and says why.
  EXPECT_EQ(RunStep(dir_ + "/missing", "touch ran.txt"), GameLauncher::kNoBoardDirectory);
  EXPECT_FALSE(std::filesystem::exists("/tmp/ran.txt"));
  // rfind from position 0 can match only at the start, so this compares the beginning of the line
  // and leaves open what follows "on".
  EXPECT_EQ(GameLauncher::FirstErrorLine(err(), "none").rfind("quorvix: no directory " + dir_ + "/missing on ", 0), 0u);
}

TEST_F(GameLauncherStep, TheRunFileLineGivesTheShellTheSameWords) {
  // printf repeats its format for each argument, so every word comes out on a line of its own, the
  // empty one as an empty line. The comparison skips the first two words, which are the command
  // and its format.
  const std::vector<std::string> words{"printf", "%s\\n", "a b", "it's", "\"q\"", "$(x)", "`y`", "", "c\\d"};
  EXPECT_EQ(Process::RunShell(GameLauncher::ShellLine(words) + " > " + dir_ + "/out.txt"), 0);
  std::ifstream out(dir_ + "/out.txt");
  std::vector<std::string> printed;
  for (std::string line; std::getline(out, line);) printed.push_back(line);
  EXPECT_EQ(printed, std::vector<std::string>(words.begin() + 2, words.end()));
}

class LauncherRunnerTest : public RunningFixture {
 protected:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // The time scale and the interval are set before the base SetUp. What is set after it needs the
  // settings lock, because the Runner may be reading by then.
  void SetUp() override {
    context_.timeScale = 0.01;
    settings_.RunnerInterval = 100;
    RunningFixture::SetUp();
    const auto settingsLock = settings_.Lock();  // the Runner reads them meanwhile
    settings_.Launcher = "slurm";
    settings_.SlurmArgs = "--partition=engines --comment='a b'";
    settings_.GameStartWait = 0;
    settings_.GameEndWait = 0;
  }

  // The Runner is stopped before the settings go back to local, so it cannot start a local board
  // in between. The inner block releases the mutex before the base TearDown.
  void TearDown() override {
    runner_->Stop();
    {
      Lock lock(tourney_->Mutex());
      settings_.Launcher = "local";
      settings_.SlurmArgs.clear();
      settings_.GameStartWait = 10000;
      settings_.GameEndWait = 5000;
    }
    RunningFixture::TearDown();
  }
};

TEST_F(LauncherRunnerTest, AFailingLauncherLosesNoGameSaysWhyAndStopsTheRunner) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "draw");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  WriteFile(Path("fake-srun-mode"), "fail\n");
  runner_->SwitchOn();
  // Nobody calls Stop here: the Runner has to switch itself off, with no game left in play.
  ASSERT_TRUE(WaitUntil([&] { return !runner_->IsRunning() && runner_->PlayingGameNumber() == 0; })) << Messages();
  const std::string messages = Messages();
  const std::string why = "Unable to contact slurm controller (connect failure)";
  // Eight failures in a row end the run. The first seven each announce another try and the eighth
  // gives the reason for stopping, hence 7 and not 8.
  EXPECT_EQ(CountOf(messages, "not started (it stays spooled), next try in"), 7u) << messages;
  EXPECT_NE(messages.find("8 launcher failures in a row: srun: error: Unable to allocate resources: " + why),
            std::string::npos)
      << messages;
  // A launcher failure says nothing about the game, so no game may end with an unknown result.
  EXPECT_EQ(messages.find("UNKNOWN"), std::string::npos) << messages;
  // The pause grows: 20, 40, 80 and 160 ms at this time scale.
  EXPECT_NE(messages.find("next try in 0.0 s"), std::string::npos);
  // Pauses are printed with one decimal: 20 ms shows as 0.0 and 160 ms as 0.2.
  EXPECT_NE(messages.find("next try in 0.2 s"), std::string::npos);
  Lock lock(tourney_->Mutex());
  for (int number : {1, 2}) {
    EXPECT_EQ(GameNumber(number).Status, GameStatus::SPOOLED) << number;
    EXPECT_FALSE(tourney_->IsInPlay(number));
  }
  EXPECT_FALSE(FileExists(Path(Runner::kRunFile)));
}

TEST_F(LauncherRunnerTest, AStepPlaysTheGameWithTheOperatorsWordsAndTheRunFileShowsTheLine) {
  AddPlayer("Alpha", "held");
  AddPlayer("Beta", "draw");
  SpoolNew(1, 2);
  runner_->SwitchOn();
  // The board holds the game until released, so the run file is there to be
  // read (it goes with the game); it may be seen before its line is written.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(Path(Runner::kRunFile)).find("\n") != std::string::npos; }))
      << Messages();
  const std::string runLine = ReadFile(Path(Runner::kRunFile));
  // The release must come after the run file has been read, as the file goes away with the game.
  WriteFile(Path("release"), "");
  EXPECT_EQ(
      runLine.rfind("srun --partition=engines '--comment=a b' --nodes=1 --ntasks=1 --job-name=quorvix-Test_Cup-g1-" +
                        GameLauncher::RunTag() + " /bin/sh -c ",
                    0),
      0u)
      << runLine;
  ASSERT_TRUE(WaitUntil([&] { return GameNumber(1).Status == GameStatus::READY; })) << Messages();
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  const std::string calls = ReadFile(Path("srun-calls.txt"));
  EXPECT_NE(calls.find("\n--comment=a b\n--nodes=1\n--ntasks=1\n--job-name=quorvix-Test_Cup-g1-" +
                       GameLauncher::RunTag() + "\n"),
            std::string::npos)
      << calls;
}

// SlurmArgs that would reshape the step start no game, and say why once.
TEST_F(LauncherRunnerTest, SlurmArgsThatReshapeTheStepStartNoGame) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "draw");
  SpoolNew(1, 2);
  {
    // The lock is released before the Runner is switched on, which then finds the new words at its
    // first game. The -O passes and -n2 is the word refused.
    const auto settingsLock = settings_.Lock();
    settings_.SlurmArgs = "-O -n2";
  }
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return !runner_->IsRunning(); })) << Messages();
  const std::string messages = Messages();
  EXPECT_EQ(CountOf(messages,
                    "No game is started: SlurmArgs holds '-n2'; the program sets the tasks, nodes, job "
                    "name and directory of each step itself.\n"),
            1u)
      << messages;
  EXPECT_FALSE(FileExists(Path("srun-calls.txt")));
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  EXPECT_FALSE(tourney_->IsInPlay(1));
}

TEST_F(LauncherRunnerTest, QuitWaitLetsTheStepFinish) {
  AddPlayer("Late", "lateend");
  AddPlayer("Hanging", "hang");
  SpoolNew(1, 2);
  runner_->SwitchOn();
  // Finish must find a step in play; called earlier it would have nothing to wait for, and the
  // test would prove nothing.
  ASSERT_TRUE(WaitUntil([&] { return runner_->ClusterGamesInPlay() == 1; })) << Messages();
  runner_->Finish(Runner::QuitMode::Wait);
  Lock lock(tourney_->Mutex());
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN) << Messages();
  EXPECT_EQ(Messages().find("still playing on the cluster; cancelling"), std::string::npos) << Messages();
}

// Without "wait" the step still playing when the Runner stops is cancelled.
TEST_F(LauncherRunnerTest, QuittingOtherwiseCancelsTheStep) {
  AddPlayer("Late", "lateend");
  AddPlayer("Hanging", "hang");
  SpoolNew(2, 1);
  runner_->SwitchOn();
  // Waiting for the debug file as well makes sure the board has begun to write. Otherwise the
  // check below that the file is gone could pass because it never existed.
  ASSERT_TRUE(WaitUntil([&] { return runner_->ClusterGamesInPlay() == 1 && FileExists(Path(Runner::kDebugFile)); }))
      << Messages();
  runner_->Finish(Runner::QuitMode::End);
  EXPECT_NE(Messages().find("1 game is still playing on the cluster; cancelling it."), std::string::npos) << Messages();
  Lock lock(tourney_->Mutex());
  // A cancelled game goes back to spooled, without a result, so it can be played again later.
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  for (const char* name : {Runner::kDebugFile, Runner::kRunFile, GameLauncher::kErrorFile})
    EXPECT_FALSE(FileExists(Path(name))) << name;
}

}  // namespace
