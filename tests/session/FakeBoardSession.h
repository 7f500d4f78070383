#pragma once
// A program at a terminal whose games are played by the fake board of
// tests/data/running; each player's program is the fake board's mode for a
// white player (win, dies, hang, latedebug...).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PtySession.h"

inline const std::string kFakeBoard = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";

using FakeBoardPlayers = std::vector<std::pair<std::string, std::string>>;

inline std::string FakeBoardPlayerFile(const FakeBoardPlayers& players) {
  std::string text = "PLAYER_FILE\n";
  for (const auto& [name, mode] : players)
    text += "PLAYER\nName:\n" + name + "\nProgramExe:\n" + mode + "\nEND_PLAYER\n\n";
  return text;
}

class FakeBoardSession : public ::testing::Test {
 protected:
  // Starts the program with the players in its tourney and an event line on
  // each game's end, then types `moreLines`. A slow game takes `delay` seconds.
  void StartProgram(const FakeBoardPlayers& players, const std::string& delay,
                    const std::vector<std::string>& moreLines = {}) {
    session_.SetEnv("QUORVIX_TIME_SCALE", "0.01");
    session_.SetEnv("FAKE_BOARD_DELAY", delay);
    session_.WriteFile("players.ini", FakeBoardPlayerFile(players));
    session_.Start();
    ASSERT_TRUE(session_.WaitFor("> ")) << session_.Plain();
    std::vector<std::string> lines = {"set ec off",
                                      "set WinboardPath \"" + kFakeBoard + "\"",
                                      "set RunnerInterval 100",
                                      "set GameStartWait 0",
                                      "set GameEndWait 0",
                                      "readplayers players.ini",
                                      "addallplayers",
                                      "alias EventGameEnd \"printl 'event end'\""};
    lines.insert(lines.end(), moreLines.begin(), moreLines.end());
    for (const std::string& line : lines) session_.Type(line);
  }

  void Quit() {
    session_.Type("quit");
    EXPECT_TRUE(session_.WaitForExit()) << session_.Plain();
  }

  PtySession session_;
};
