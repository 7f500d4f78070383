// A UCI engine whose ponder move was not played: the board stops its search
// and starts the next one only once the stopped search has answered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/ChessClock.h"
#include "board/DebugLog.h"
#include "board/SystemTime.h"
#include "board/UciEngine.h"

namespace board {
namespace {

class PonderMissTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvix-ponder-miss-XXXXXX";
    dir_ = mkdtemp(pattern);
    log_ = std::make_unique<DebugLog>(dir_ + "/winboard.debug");
    EngineSetup setup;
    setup.command = "scripted";
    setup.uci = true;
    GameSettings settings;
    settings.timeControl.baseMs = 60 * 1000;
    settings.ponder = true;
    engine_ = std::make_unique<UciEngine>("first", setup, settings, *log_);
  }
  void TearDown() override {
    engine_.reset();
    log_.reset();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }

  // The engine's scripted answer, heard at `nowMicros`.
  void Say(const std::string& text, int64_t nowMicros) {
    std::vector<EngineMessage> messages;
    engine_->Receive(text.data(), text.size(), messages, nowMicros);
    heard_.insert(heard_.end(), messages.begin(), messages.end());
  }
  void Play(const char* move) { game_.Play(*game_.Find(move)); }

  // The lines sent to the engine since the last call.
  std::vector<std::string> Sent() {
    log_->Flush();
    std::ifstream in(dir_ + "/winboard.debug");
    std::vector<std::string> sent;
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(">first : ")) sent.push_back(line.substr(9));
    std::vector<std::string> fresh(sent.begin() + static_cast<long>(seen_), sent.end());
    seen_ = sent.size();
    return fresh;
  }

  std::string dir_;
  std::unique_ptr<DebugLog> log_;
  std::unique_ptr<UciEngine> engine_;
  GameRecord game_;
  ChessClock clock_{TimeControl{60 * 1000, 0, 0, 0}};
  std::vector<EngineMessage> heard_;
  size_t seen_ = 0;
};

TEST_F(PonderMissTest, TheNextSearchWaitsForTheStoppedOneAndIsToldTheTimeLeft) {
  const int64_t now = SystemTime::NowMicros();
  Say("uciok\nreadyok\n", now);
  ASSERT_EQ(engine_->CurrentPhase(), Engine::Phase::Ready);
  engine_->StartThinking(game_, clock_, Color::White);
  Say("bestmove e2e4 ponder e7e5\n", now);
  ASSERT_EQ(heard_.size(), 1u);
  Play("e2e4");
  engine_->StartPondering(game_, clock_, Color::White);
  Sent();

  Play("c7c5");  // not the reply it ponders on
  const int64_t turnBegins = SystemTime::NowMicros();
  engine_->StartThinking(game_, clock_, Color::White);
  const int64_t turnBegun = SystemTime::NowMicros();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"stop", "isready"})) << "no go while the stopped search runs";

  // The stopped search answers two seconds later: its move is thrown away,
  // then the new search starts with those two seconds gone from White's clock.
  const int64_t answered = turnBegun + 2'000'000;
  Say("info depth 30 score cp 900\nbestmove e1e2\n", answered);
  EXPECT_EQ(heard_.size(), 1u) << "the stopped search's move is not a move of this turn";
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "position startpos moves e2e4 c7c5");
  int64_t wtime = 0;
  std::istringstream go(sent[1]);
  std::string word;
  go >> word;
  EXPECT_EQ(word, "go");
  go >> word >> wtime;
  EXPECT_EQ(word, "wtime");
  EXPECT_LE(wtime, (60'000'000 - (answered - turnBegun)) / 1000);
  EXPECT_GE(wtime, (60'000'000 - (answered - turnBegins)) / 1000);
  EXPECT_NE(sent[1].find(" btime 60000"), std::string::npos) << sent[1];

  // Its readyok changes nothing more, and its new move counts.
  Say("readyok\ninfo depth 12 score cp 20\nbestmove g1f3\n", answered + 1000);
  EXPECT_TRUE(Sent().empty());
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[1].text, "g1f3");
  const std::optional<SearchReport> report = engine_->TakeReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->score, 20) << "what the stopped search reported does not count";
}

TEST_F(PonderMissTest, AnEngineThatAnsweredBeforeTheStopStartsOnItsReadyok) {
  const int64_t now = SystemTime::NowMicros();
  Say("uciok\nreadyok\n", now);
  engine_->StartThinking(game_, clock_, Color::White);
  Say("bestmove e2e4 ponder e7e5\n", now);
  Play("e2e4");
  engine_->StartPondering(game_, clock_, Color::White);
  Play("d7d5");
  engine_->StartThinking(game_, clock_, Color::White);
  Sent();
  Say("readyok\n", SystemTime::NowMicros());
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "position startpos moves e2e4 d7d5");
  EXPECT_TRUE(sent[1].starts_with("go wtime ")) << sent[1];
}

}  // namespace
}  // namespace board
