// The Runner stepped one pass at a time, with boards, files and a clock of
// the test's own: no thread, no sleep and no process.
#include <map>
#include <set>

#include "RunningFixture.h"
#include "running/BoardStarter.h"
#include "running/RunnerClock.h"
#include "running/RunnerFiles.h"
#include "running/RunnerTiming.h"
#include "running/RunningGame.h"

using namespace running;
using namespace tourney;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Drives the Runner by hand: each call of Pass is one look at the queue and the boards, and
// between the calls a test changes the clock, the debug file or the set of running boards. The
// three fakes are handed over as seams with threads off, so nothing happens between passes. Debug
// files live in the memory map, while the game's PGN file is written to the test directory for the
// collector. A game has to be started and its start wait passed before its debug file is of use.
class FakeClock final : public RunnerClock {
 public:
  int64_t NowMs() override { return now; }
  // Returns at once and moves the time forward: a sleep of 500 takes now from 1000000 to 1000500.
  void SleepMs(int64_t milliseconds) override { now += milliseconds; }
  int64_t now = 1000000;
};

// Files in memory: what the boards would write.
class FakeFiles final : public RunnerFiles {
 public:
  bool Exists(const std::string& path) override { return files.count(path) > 0; }
  bool IsReadable(const std::string& path) override { return Exists(path); }
  // An offset behind the end is not an error. With 3 characters in the file and offset 5, from
  // becomes 3 and the text is empty, as for a file that has not grown yet. Only a missing file
  // returns false.
  bool ReadPart(const std::string& path, int64_t offset, size_t most, std::string& text) override {
    const auto file = files.find(path);
    if (file == files.end()) return false;
    const size_t from = std::min(static_cast<size_t>(offset), file->second.size());
    text = file->second.substr(from, most);
    return true;
  }
  bool Write(const std::string& path, const std::string& text) override {
    files[path] = text;
    return true;
  }
  bool Remove(const std::string& path) override { return files.erase(path) > 0; }
  bool Rename(const std::string& from, const std::string& to) override {
    if (!Exists(from)) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  std::map<std::string, std::string> files;
};

// Boards by game number: started, and running until the test ends them.
class FakeBoards final : public BoardStarter {
 public:
  bool Start(RunningGame& game, const std::string& line, bool) override {
    lines.push_back(line);
    running.insert(game.number);
    return true;
  }
  bool Adopt(platform::ChildProcess&, int64_t, const std::string&) override { return false; }
  // True as well for a game that was not started, since only the numbers put in by Start count as
  // running.
  bool HasEnded(RunningGame& game) override { return running.count(game.number) == 0; }
  void End(int32_t number) { running.erase(number); }
  std::vector<std::string> lines;
  std::set<int32_t> running;
};

const char* const kHeader = "one\ntwo\nthree\nfour\nfive\n";

class RunnerSteppingTest : public RunningFixture {
 protected:
  void SetUp() override {
    RunningFixture::SetUp();
    // The runner made by the base class goes first; the new one takes its place on the same
    // tourney and context, and has to be wired to them again.
    runner_.reset();
    RunnerSeams seams;
    seams.boards = &boards_;
    seams.files = &files_;
    seams.clock = &clock_;
    seams.threads = false;
    runner_ = std::make_unique<Runner>(*tourney_, context_, seams);
    WireGameRunning(*tourney_, runner_.get(), context_);
    settings_.GameStartWait = 1000;
    settings_.GameEndWait = 3000;
    AddPlayer("Alpha", "win");
    AddPlayer("Beta", "win");
  }

  // The debug file of the game in play (there is one).
  std::string DebugFile() const {
    const auto games = runner_->GamesInPlay();
    EXPECT_EQ(games.size(), 1u);
    return games.empty() ? "" : games.front().debugFile;
  }

  // Starts the spooled game and lets its start wait pass.
  void StartAndWatch() {
    runner_->SwitchOn();
    runner_->Pass();
    ASSERT_EQ(boards_.lines.size(), 1u);
    // The start wait is over without any real time passing; the next Pass may look at the debug
    // file.
    clock_.now += settings_.GameStartWait;
  }

  GameResult ResultOf(int number) {
    Lock lock(tourney_->Mutex());
    return GameNumber(number).Result;
  }

  GameStatus StatusOf(int number) {
    Lock lock(tourney_->Mutex());
    return GameNumber(number).Status;
  }

  FakeClock clock_;
  FakeFiles files_;
  FakeBoards boards_;
};

TEST_F(RunnerSteppingTest, AGameIsWatchedAsItsDebugFileGrowsAndCollectedAtItsEndLine) {
  SpoolNew(1, 2);
  StartAndWatch();
  const std::string debug = DebugFile();
  files_.files[debug] = kHeader;
  runner_->Pass();
  // Stops in the middle of the word, so a watch that took each piece for a whole line would miss
  // the end line or judge it too early.
  files_.files[debug] += "1. e4 e5\nGameEnd";  // the end line still being written
  runner_->Pass();
  EXPECT_EQ(StatusOf(1), GameStatus::SPOOLED);
  EXPECT_EQ(runner_->GamesInPlayCount(), 1u);

  // Must be there before the rest of the end line is added, because the pass that sees the whole
  // line collects the game at once.
  WriteFile(Path("g1.PGN"), "[White \"Alpha\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n");
  files_.files[debug] += "s(1-0, White mates)\n";
  runner_->Pass();
  EXPECT_EQ(ResultOf(1), GameResult::WHITE_WIN) << Messages();
  EXPECT_EQ(runner_->GamesInPlayCount(), 0u);
  // The place is held until the board has ended.
  EXPECT_EQ(runner_->CurrentPhase(), Runner::Phase::Watching);
  boards_.End(1);
  runner_->Pass();
  EXPECT_EQ(runner_->CurrentPhase(), Runner::Phase::Ready);
}

TEST_F(RunnerSteppingTest, ABoardThatDiesWithoutAnEndLineIsFinishedAfterItsGrace) {
  SpoolNew(1, 2);
  StartAndWatch();
  files_.files[DebugFile()] = std::string(kHeader) + "1. e4 e5\n";
  runner_->Pass();
  boards_.End(1);
  runner_->Pass();
  // One millisecond short of the grace, counted from the pass that first saw the board gone. The
  // clock stands still between passes, so the limit can be tested exactly.
  clock_.now += context_.Scaled(RunnerTiming::kBoardEndGrace) - 1;
  runner_->Pass();
  EXPECT_EQ(runner_->GamesInPlayCount(), 1u) << "a line may still be on its way";
  clock_.now += 1;
  runner_->Pass();
  EXPECT_EQ(runner_->GamesInPlayCount(), 0u);
  // No game file was written, so nothing says who won.
  EXPECT_EQ(ResultOf(1), GameResult::UNKNOWN);
  EXPECT_NE(Messages().find("Game 1: the board ended without an end-of-game line."), std::string::npos) << Messages();
}

TEST_F(RunnerSteppingTest, TheNextGameWaitsOutTheEndWaitOfItsPlace) {
  SpoolNew(1, 2);
  SpoolNew(2, 1);
  StartAndWatch();
  files_.files[DebugFile()] = std::string(kHeader) + "GameEnds(1-0, White mates)\n";
  WriteFile(Path("g1.PGN"), "[White \"Alpha\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n");
  // The board is gone before the pass that collects the game, so from here on the end wait alone
  // holds the place.
  boards_.End(1);
  const int64_t closed = clock_.now;
  runner_->Pass();
  ASSERT_EQ(ResultOf(1), GameResult::WHITE_WIN) << Messages();
  EXPECT_EQ(boards_.lines.size(), 1u);
  // With an end wait of 3000 the next board must not start at closed + 2999, and must start at
  // closed + 3000.
  clock_.now = closed + settings_.GameEndWait - 1;
  runner_->Pass();
  EXPECT_EQ(boards_.lines.size(), 1u) << "started before the end wait was over";
  clock_.now = closed + settings_.GameEndWait;
  runner_->Pass();
  EXPECT_EQ(boards_.lines.size(), 2u);
  EXPECT_EQ(runner_->PlayingGameNumber(), 2);
}

}  // namespace
