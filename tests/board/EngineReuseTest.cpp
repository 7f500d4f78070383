// A board whose engines may be kept (/reuse, /reuse2) plays on: each next
// game comes as a line of options on its input, and the engines asked for
// again play it without being started anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "BoardRunner.h"

namespace {

const std::string kShort = "/tc 0:10 /inc 0 /mps 0 /autoflag /adjMaxMoves 3 ";

// Whether a test engine started with these arguments still runs.
bool EngineRuns(const std::string& args) {
  const std::string command = "pgrep -f 'quorvix-test-engine " + args + "$' > /dev/null";
  return std::system(command.c_str()) == 0;
}

class EngineReuse : public ::testing::Test {
 protected:
  // Plays the first game from the command line and the others from the
  // board's input; the board ends when its input does.
  BoardRunner::Outcome PlaySeries(const std::string& first, const std::vector<std::string>& next) {
    std::ofstream lines(board_.Directory() + "/next.txt");
    for (const std::string& line : next) lines << line << '\n';
    lines.close();
    board_.SetShellPrefix("cat next.txt | ");
    return board_.Run(first);
  }
  std::string File(const std::string& name) { return BoardRunner::ReadFile(board_.Directory() + "/" + name); }

  BoardRunner board_;
};

TEST_F(EngineReuse, KeptEnginesPlayOnWhateverColourTheyHave) {
  const std::string cecp = "/fcp='" + BoardRunner::TestEngine("cecp 9101") + "'";
  const std::string uci = "'" + BoardRunner::TestEngine("uci 9102") + "'";
  const std::string other = "'" + BoardRunner::TestEngine("cecp 9103") + "'";
  const BoardRunner::Outcome run =
      PlaySeries(kShort + "/sgf=g1.pgn /reuse /reuse2 " + cecp + " /scp=" + uci + " /sUCI",
                 {// The engines change colours.
                  kShort + "/sgf=g2.pgn /reuse /reuse2 /fcp=" + uci + " /fUCI /scp=" + cecp.substr(5),
                  // The UCI engine stays; the CECP one is not asked for again.
                  kShort + "/sgf=g3.pgn /reuse /fcp=" + uci + " /fUCI /scp=" + other});
  EXPECT_EQ(run.exitStatus, 0);
  for (const char* game : {"g1.pgn", "g2.pgn", "g3.pgn"})
    EXPECT_NE(File(game).find("Draw by adjudication"), std::string::npos) << game;
  EXPECT_NE(File("g1.pgn").find("[White \"Quorvix Test cecp\"]\n[Black \"Quorvix Test uci\"]"), std::string::npos);
  EXPECT_NE(File("g2.pgn").find("[White \"Quorvix Test uci\"]\n[Black \"Quorvix Test cecp\"]"), std::string::npos);
  // The debug file is the last game's: the UCI engine began its third game
  // without a start, the new CECP engine was started.
  EXPECT_NE(run.debug.find("-first : kept from the board's game before"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<first : info string game 3"), std::string::npos) << run.debug;
  EXPECT_EQ(run.debug.find("-first : starting"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("-second: starting"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.rfind("GameEnds("), std::string::npos);
  // Nothing outlives the board.
  for (const char* args : {"cecp 9101", "uci 9102", "cecp 9103"}) EXPECT_FALSE(EngineRuns(args)) << args;
}

TEST_F(EngineReuse, AKeptEngineThatIsGoneIsStartedAfresh) {
  // This engine quits once it hears the result of its first game.
  const std::string options = kShort + "/reuse /reuse2 /fcp='" + BoardRunner::TestEngine("onegame 9104") + "' /scp='" +
                              BoardRunner::TestEngine("cecp 9105") + "'";
  const BoardRunner::Outcome run = PlaySeries(options + " /sgf=g1.pgn", {options + " /sgf=g2.pgn"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(File("g2.pgn").find("Draw by adjudication"), std::string::npos) << File("g2.pgn");
  EXPECT_NE(run.debug.find("-first : starting"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<first : telluser game 1"), std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find("<second: telluser game 2"), std::string::npos) << run.debug;
}

}  // namespace
