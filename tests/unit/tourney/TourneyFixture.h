#pragma once
// A tourney and a player list in memory, with helpers to build games and to
// read what was printed.
#include <gtest/gtest.h>

#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TourneyFixture : public ::testing::Test {
 protected:
  void AddPlayers(int count) {
    for (int i = 0; i < count; ++i) {
      tourney::Player player;
      player.Name = "P" + std::to_string(tourney.Players.size() + 1);
      player.ProgramExe = "engine";
      tourney.AddPlayerToTourney(player);
    }
  }

  // Adds a game and finishes it with the result.
  tourney::Game& Play(int32_t white, int32_t black, tourney::GameResult result, int32_t round = 1) {
    tourney.AddGame(white, black, round, 1);
    tourney::Game& game = *tourney.Games.back();
    game.Status = tourney::GameStatus::READY;
    game.Result = result;
    return game;
  }

  std::vector<int32_t> GameNumbers() const {
    std::vector<int32_t> numbers;
    for (const auto& game : tourney.Games) numbers.push_back(game->Number);
    return numbers;
  }

  platform::Output output;
  settings::Settings settings;
  tourney::Tourney tourney{"Test", output, settings};
  tourney::PlayerList list{tourney};
};

// Everything printed to standard output while the callable runs.
template <typename F>
std::string Printed(F&& action) {
  ::testing::internal::CaptureStdout();
  action();
  return ::testing::internal::GetCapturedStdout();
}

// A fresh directory for the files of one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("quorvix_tourney_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(File(name), std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};
