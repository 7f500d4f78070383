// Boards left playing by an earlier run of the program: a board record is
// believed only when it names a board of ours that no live program watches,
// and an adopted board's game is collected as soon as its whole game is
// written. The boards here are the fake board of tests/data/running, started
// by the test the way the Runner starts them (a session of their own, in the
// board's directory).
#include <chrono>
#include <filesystem>
#include <thread>

#include "RunningFixture.h"
#include "platform/ChildProcess.h"
#include "platform/DirectoryLock.h"
#include "running/BoardRecord.h"
#include "running/RunnerTiming.h"
#include "tests/unit/support/TextCount.h"

using namespace platform;
using namespace running;
using namespace settings;
using namespace tourney;

namespace {

const std::string kFakeBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

// Waits for a file a process writes, then reads the number in it.
long NumberInFile(const std::string& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    long number = 0;
    if (std::ifstream(path) >> number && number > 0) return number;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A process the test started and ends, whatever the Runner did with it.
class TestProcess {
 public:
  TestProcess(const std::string& line, const std::string& dir) { started_ = child_.Start(line, dir); }
  ~TestProcess() { child_.EndAll(); }
  pid_t Pid() const { return child_.Pid(); }
  bool Runs() { return started_ && !child_.HasEnded(); }
  BoardRecord RecordFor(int32_t game, const std::string& gameFile) const {
    BoardRecord record;
    record.pid = child_.Pid();
    record.stamp = ChildProcess::StartStamp(child_.Pid());
    record.gameNumber = game;
    record.gameFile = gameFile;
    return record;
  }

 private:
  ChildProcess child_;
  bool started_ = false;
};

class BoardAdoptionTest : public RunningFixture {
 protected:
  void SetUp() override {
    context_.timeScale = 0.01;
    settings_.RunnerInterval = 100;
    RunningFixture::SetUp();
    SetWaits(1);
  }

  void TearDown() override {
    runner_->Stop();
    RunningFixture::TearDown();
  }

  void SetWaits(int concurrency) {
    const auto settingsLock = settings_.Lock();
    settings_.GameStartWait = 0;
    settings_.GameEndWait = 0;
    settings_.Concurrency = concurrency;
  }

  // The line the fake board of game 1 runs with, in `mode`, for `delay` seconds.
  std::string BoardLineOfGame1(const std::string& mode, int delay) {
    return "/usr/bin/env FAKE_BOARD_DELAY=" + std::to_string(delay) + " " + kFakeBoard + " /sgf=" + GameFile1() +
           " /fcp=" + mode;
  }

  std::string GameFile1() {
    std::lock_guard lock(tourney_->Mutex());
    return GameNumber(1).PgnFile;
  }

  bool Game1IsReady() { return GameNumber(1).Status == GameStatus::READY; }
};

TEST_F(BoardAdoptionTest, ARecordIsBelievedOnlyForABoardOfOursInItsOwnDirectory) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  const std::string dir = dir_ + "/";
  const std::string otherDir = dir_ + "/slot1/";
  std::filesystem::create_directory(otherDir);
  TestProcess board(BoardLineOfGame1("hang", 60), dir);
  TestProcess sleeper("sleep 60", dir);
  // A board of ours started by a shell as a job of the shell's group, not
  // leading a session of its own.
  TestProcess shell("sh -c '" + BoardLineOfGame1("hang", 60) + " & echo $! > inner.pid; wait'", dir);
  const long inner = NumberInFile(Path("inner.pid"));
  ASSERT_TRUE(board.Runs() && sleeper.Runs() && inner > 0);
  BoardRecord innerRecord = board.RecordFor(1, GameFile1());
  innerRecord.pid = inner;
  innerRecord.stamp = ChildProcess::StartStamp(static_cast<pid_t>(inner));
  BoardRecord first = board.RecordFor(1, GameFile1());
  first.pid = 1;
  first.stamp = ChildProcess::StartStamp(1);
  BoardRecord stale = board.RecordFor(1, GameFile1());
  stale.stamp = "1";

  struct Case {
    const char* what;
    BoardRecord record;
    std::string dir;
    std::string program;
    bool believed;
  };
  const Case cases[] = {
      {"our board in its directory", board.RecordFor(1, GameFile1()), dir, kFakeBoard, true},
      {"our board asked for in another directory", board.RecordFor(1, GameFile1()), otherDir, kFakeBoard, false},
      {"a board of another program", board.RecordFor(1, GameFile1()), dir, "/no/such/board", false},
      {"a live process that is no board", sleeper.RecordFor(1, GameFile1()), dir, kFakeBoard, false},
      {"a board not leading its own session", innerRecord, dir, kFakeBoard, false},
      {"process 1 with its real start stamp", first, dir, kFakeBoard, false},
      {"a process id of another start", stale, dir, kFakeBoard, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record.NamesBoardIn(c.dir, {"", c.program}), c.believed) << c.what;
  }
  ChildProcess never;
  EXPECT_FALSE(never.Adopt(1, ChildProcess::StartStamp(1)));
}

// A record naming any live process (a `sleep` in the board's directory, in
// a session of its own, with its real start stamp) is no board: the game is
// played, and the process is left alone even when the program ends its
// boards.
TEST_F(BoardAdoptionTest, ARecordNamingAnotherProcessIsRemovedAndTheGameIsPlayed) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  TestProcess sleeper("sleep 60", dir_);
  ASSERT_TRUE(sleeper.Runs());
  ASSERT_TRUE(BoardRecord::Write(dir_ + "/", sleeper.RecordFor(1, GameFile1())));
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return Game1IsReady(); })) << Messages();
  runner_->Finish(Runner::QuitMode::End);
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_TRUE(sleeper.Runs());
  const std::string messages = Messages();
  EXPECT_EQ(CountOf(messages, "its board from an earlier run still plays"), 0u) << messages;
  EXPECT_EQ(CountOf(messages, "names a process that is no board of ours; it is removed.\n"), 1u) << messages;
}

// Another program in the same directory still watches its board (it holds
// the directory's lock): the board is not taken over, and not ended when
// this program ends its own.
TEST_F(BoardAdoptionTest, ABoardAnotherLiveProgramWatchesIsLeftToIt) {
  AddPlayer("Alpha", "win");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  const std::string slot = dir_ + "/slot1/";
  std::filesystem::create_directory(slot);
  TestProcess board(BoardLineOfGame1("hang", 60), slot);
  ASSERT_TRUE(board.Runs());
  DirectoryLock otherProgram;
  ASSERT_TRUE(otherProgram.TryLock(slot));
  ASSERT_TRUE(BoardRecord::Write(slot, board.RecordFor(1, GameFile1())));
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return Game1IsReady() && GameNumber(2).Status == GameStatus::READY; })) << Messages();
  runner_->Finish(Runner::QuitMode::End);
  EXPECT_TRUE(board.Runs());
  const std::string messages = Messages();
  EXPECT_EQ(CountOf(messages, "its board from an earlier run still plays"), 0u) << messages;
  EXPECT_NE(messages.find("A board in '" + slot + "' is watched by another running program; it is left to it.\n"),
            std::string::npos)
      << messages;
  BoardRecord record;
  EXPECT_TRUE(BoardRecord::Read(slot, record) && record.pid == board.Pid());
}

// The board left playing has written its whole game but does not end yet
// (its engines are slow to quit) and holds the only place: nothing in its
// directory changes any more and its end is far, so the game must be
// collected at the look that finds the board, not when the board ends or
// the Runner's interval has passed.
TEST_F(BoardAdoptionTest, AnAdoptedBoardWhoseGameIsWrittenIsCollectedAtOnce) {
  {
    const auto settingsLock = settings_.Lock();
    settings_.RunnerInterval = 600000;
  }
  AddPlayer("Alpha", "linger");
  AddPlayer("Beta", "win");
  SpoolNew(1, 2);
  TestProcess board(BoardLineOfGame1("linger", 60), dir_);
  ASSERT_TRUE(board.Runs());
  ASSERT_TRUE(BoardRecord::Write(dir_ + "/", board.RecordFor(1, GameFile1())));
  // The board has written its game and its end-of-game line.
  ASSERT_TRUE(WaitUntil([&] { return CountOf(ReadFile(Path("winboard.debug")), "GameEnds") == 1; }));
  runner_->SwitchOn();
  ASSERT_TRUE(WaitUntil([&] { return Game1IsReady(); })) << Messages();
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_NE(Messages().find("Game 1: its board from an earlier run still plays"), std::string::npos) << Messages();
}

}  // namespace
