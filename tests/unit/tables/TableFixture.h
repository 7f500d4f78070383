/*
 * Gives the table tests a tourney filled by hand, a result table bound to it and a scratch
 * directory for the files it writes. A test adds players first, then games that refer to them by
 * number from 1, sets the options and calls Text or Html. Both go through Written, which writes
 * the table, keeps its console output in console_ and returns the file's content.
 */
#pragma once

#include "platform/Output.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tourney/Tourney.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <unistd.h>

// A tourney built by hand, its own result table and a scratch directory.
class TableFixture : public testing::Test {
 protected:
  TableFixture()
      : tourney_("Tourney", platform::Output::Instance(), settings::Settings::Instance()),
        table_(tourney_, platform::Output::Instance(), settings::Settings::Instance()) {
    // Process id and test name keep test processes that run at the same time out of each other's
    // directories. Leftovers under the same name are removed before the directory is made.
    dir_ = std::filesystem::temp_directory_path() / ("quorvix_tables_" + std::to_string(::getpid()) + "_" +
                                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TableFixture() override { std::filesystem::remove_all(dir_); }

  void AddPlayers(std::initializer_list<const char*> names) {
    // The console output of adding players is captured and dropped, so it does not mix with what a
    // test checks.
    testing::internal::CaptureStdout();
    for (const char* name : names) {
      tourney::Player player;
      player.Name = name;
      tourney_.AddPlayerToTourney(player);
    }
    testing::internal::GetCapturedStdout();
  }

  // Adds a game; a result other than UNKNOWN-while-unplayed makes it READY.
  tourney::Game& AddGame(int white, int black, int round, tourney::GameResult result, bool ready = true,
                         int subround = 1) {
    testing::internal::CaptureStdout();
    tourney_.AddGame(white, black, round, subround);
    testing::internal::GetCapturedStdout();
    // The new game is the last one in Games, which holds pointers.
    tourney::Game& game = *tourney_.Games.back();
    game.Result = result;
    // The ready flag alone decides the status, whatever the result: UNKNOWN with the default flag
    // gives a READY game without a known result.
    game.Status = ready ? tourney::GameStatus::READY : tourney::GameStatus::NOTHING_DONE;
    return game;
  }

  tourney::Game& AddUnplayed(int white, int black, int round, int subround = 1) {
    return AddGame(white, black, round, tourney::GameResult::UNKNOWN, false, subround);
  }

  // Only the named options on.
  void OnlyOptions(std::initializer_list<bool tables::ResultTable::*> options) {
    // HTML, Buchholz, SB, Elo, LOS and Ptnml are not in this list and keep their values. The Swiss
    // tests need that: with Comparison on, they expect the Buch and S-B columns.
    for (bool tables::ResultTable::*option :
         {&tables::ResultTable::Games, &tables::ResultTable::GridPoints, &tables::ResultTable::Grid,
          &tables::ResultTable::Number, &tables::ResultTable::Sort, &tables::ResultTable::TotalPoints,
          &tables::ResultTable::Comparison, &tables::ResultTable::Rank, &tables::ResultTable::Bar,
          &tables::ResultTable::BarGraphic, &tables::ResultTable::AutoSort}) {
      table_.*option = false;
    }
    for (bool tables::ResultTable::*option : options) table_.*option = true;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static std::string ReadFile(const std::string& path) {
    // Binary mode keeps the line ends as they were written. A file that can't be opened gives an
    // empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Writes the table (text or HTML by its option) and returns the file.
  std::string Written(const std::string& name = "t.txt") {
    testing::internal::CaptureStdout();
    const bool written = table_.WriteTable(Path(name));
    console_ = testing::internal::GetCapturedStdout();
    // EXPECT is used because the ASSERT macros need a function that returns void; the captured
    // console text explains a failure.
    EXPECT_TRUE(written) << console_;
    return ReadFile(Path(name));
  }

  std::string Text() {
    table_.HTML = false;
    return Written("t.txt");
  }

  std::string Html() {
    table_.HTML = true;
    return Written("t.htm");
  }

  // Must stay declared before table_, which receives it in the constructor.
  tourney::Tourney tourney_;
  tables::ResultTable table_;
  std::filesystem::path dir_;
  std::string console_;  // what the last Written printed
};
