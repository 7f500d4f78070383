#pragma once
// Shared set-up of the game running tests: a fresh directory, a tourney with
// players, and the messages printed meanwhile (through a log file).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Output.h"
#include "running/GameRunningWiring.h"
#include "running/OpeningPlan.h"
#include "running/Runner.h"
#include "running/RunningContext.h"
#include "running/Spooler.h"
#include "settings/Settings.h"
#include "tourney/Player.h"
#include "tourney/Tourney.h"

class RunningFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvix-running-XXXXXX";
    dir_ = mkdtemp(pattern);
    settings_.WinboardPath = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
    tourney_ = std::make_unique<tourney::Tourney>("Tourney", platform::Output::Instance(), settings_);
    runner_ = std::make_unique<running::Runner>(*tourney_, context_);
    running::WireGameRunning(*tourney_, runner_.get(), context_);
    tourney_->FilesPath = dir_ + "/";
    tourney_->PgnFile = Path("tourney.pgn");
    tourney_->Name = "Test Cup";
    tourney_->Time = 300;
    tourney_->Inc = 0;
    tourney_->Mps = 0;
    tourney_->Ponder = false;
    logPath_ = Path("messages.log");
    platform::Output::Instance().AddLog(logPath_);
  }

  void TearDown() override {
    platform::Output::Instance().RemoveLog(logPath_);
    runner_.reset();
    tourney_.reset();
    std::error_code ec;
    std::filesystem::current_path("/tmp", ec);
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Adds a player whose program name is `program` (the fake board's mode for
  // a white player).
  void AddPlayer(const std::string& name, const std::string& program, const std::string& dir = "",
                 const std::string& init = "") {
    tourney::Player player;
    player.Name = name;
    player.ProgramExe = program;
    player.Dir = dir;
    player.InitString = init;
    tourney_->AddPlayerToTourney(player);
  }

  tourney::Game& GameNumber(int number) { return *tourney_->FindGame(number); }

  // Adds a game and spools it at once.
  void SpoolNew(int white, int black) {
    std::lock_guard lock(tourney_->Mutex());
    tourney_->AddGame(white, black, 1, 1);
    running::Spooler::SpoolGame(*tourney_, tourney_->LastGameNumber, context_);
  }

  // Looks at the condition under the tourney's mutex until it holds; false
  // when it has not within the time.
  template <typename Condition>
  bool WaitUntil(Condition condition, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard lock(tourney_->Mutex());
        if (condition()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Everything printed since the test began.
  std::string Messages() const { return ReadFile(logPath_); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  static bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

  std::string dir_;
  std::string logPath_;
  // The fixture's own settings: a test sets them (before SetUp for what the
  // Runner reads when it starts) and the next test starts afresh.
  settings::Settings settings_;
  running::OpeningPlan openingPlan_;
  running::RunningContext context_{platform::Output::Instance(), settings_, openingPlan_};
  std::unique_ptr<tourney::Tourney> tourney_;
  // Made with the tourney; its threads start at once.
  std::unique_ptr<running::Runner> runner_;
};
