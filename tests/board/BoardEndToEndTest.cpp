// End-to-end tests: the built board plays whole games against test engines
// (and real ones when installed) in a fresh directory.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "BoardRunner.h"
#include "board/GameRecord.h"
#include "board/PgnReader.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Checks everything Quorvix and PGN readers rely on, and returns the
// result read from the files.
std::string CheckFiles(const BoardRunner::Outcome& run) {
  EXPECT_EQ(run.exitStatus, 0);
  const std::vector<std::string> pgn = Lines(run.pgn);
  EXPECT_GE(pgn.size(), 10u) << run.pgn;
  if (pgn.size() < 10) return "";
  const char* required[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pgn[i].rfind(std::string("[") + required[i] + " \"", 0), 0u) << pgn[i];
  EXPECT_EQ(pgn[6].substr(1, 6), "Result");
  const std::string result = pgn[6].substr(9, pgn[6].find('"', 9) - 9);
  for (const std::string& line : pgn) EXPECT_LE(line.size(), 80u) << line;

  std::istringstream in(run.pgn);
  const std::vector<board::PgnGame> games = board::PgnReader::Read(in);
  EXPECT_EQ(games.size(), 1u);
  if (games.size() != 1) return result;
  EXPECT_EQ(games[0].result, result) << "the move text must end with the Result tag's value";
  board::GameRecord replay;
  for (const std::string& san : games[0].moves) {
    const auto move = replay.Find(san);
    EXPECT_TRUE(move.has_value()) << "not legal: " << san;
    if (!move) break;
    replay.Play(*move);
    EXPECT_EQ(replay.SanMoves().back(), san) << "SAN must be written canonically";
  }

  const std::vector<std::string> debug = Lines(run.debug);
  EXPECT_GE(debug.size(), 6u);
  for (size_t i = 0; i + 1 < debug.size(); ++i)
    EXPECT_NE(Lower(debug[i]).rfind("gameends", 0), 0u) << "early end line at " << i;
  if (!debug.empty()) {
    EXPECT_EQ(debug.back().rfind("GameEnds(" + result + ", ", 0), 0u) << debug.back();
  }
  return result;
}

TEST(BoardEndToEnd, RandomMoversPlayToALegalEnd) {
  BoardRunner board;
  const auto run = board.Play("/tc 1 /inc 0 /mps 0 /fcp='" + BoardRunner::TestEngine("cecp 7") + "' /scp='" +
                              BoardRunner::TestEngine("cecp 8") + "' /autoflag");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
  EXPECT_NE(run.pgn.find("[White \"Quorvix Test cecp\"]"), std::string::npos) << "engine names come from myname";
  EXPECT_NE(run.debug.find(">first : usermove "), std::string::npos);
}

struct Misbehaviour {
  std::string name;
  std::string white;
  std::string black;
  std::string extra;
  std::string result;
  std::string reason;
};

class BoardJudgesEngines : public ::testing::TestWithParam<Misbehaviour> {};

TEST_P(BoardJudgesEngines, EndsTheGameRightly) {
  const Misbehaviour& c = GetParam();
  BoardRunner board;
  const auto run = board.Play("/tc 0:02 /inc 0 /mps 0 /fcp='" + c.white + "' /scp='" + c.black + "' " + c.extra +
                              " /autoflag");
  EXPECT_EQ(CheckFiles(run), c.result) << run.debug;
  EXPECT_NE(run.pgn.find("{" + c.reason), std::string::npos) << run.pgn;
  EXPECT_LT(run.seconds, 8.0) << "an engine that misbehaves must not hold the board up";
}

const std::string kEngine = QUORVIX_TEST_ENGINE;
const std::string kRandom = kEngine + " cecp 3";
const std::string kWhiteFoolsMate = kEngine + " cecp 1 f2f3,g2g4";
const std::string kBlackFoolsMate = kEngine + " cecp 1 e7e5,d8h4";

const Misbehaviour kMisbehaviours[] = {
    {"IllegalMoveLoses", (kEngine + " illegal"), kRandom, "", "0-1", "White makes an illegal move"},
    {"CrashLoses", kRandom, (kEngine + " crash"), "", "1-0", "Black's engine crashed"},
    {"HangLosesOnTime", (kEngine + " hang"), kRandom, "", "0-1", "White loses on time"},
    {"ResignationLoses", kRandom, (kEngine + " resign"), "", "1-0", "Black resigns"},
    {"FalseClaimLoses", (kEngine + " falseclaim"), kRandom, "", "0-1", "False win claim by White"},
    {"ClaimBeforeTheRepeatingMoveHolds", (kEngine + " cecp 1 g1f3,f3g1,g1f3,f3g1"),
     (kEngine + " claimlast 1 g8f6,f6g8,g8f6,f6g8"), "", "1/2-1/2", "3-fold repetition"},
    {"ClaimBeforeAnOrdinaryMoveLoses", kRandom, (kEngine + " claimlast 1 e7e5"), "", "1-0",
     "False draw claim by Black"},
    {"MutualOffersDraw", (kEngine + " draw"), (kEngine + " draw 2"), "", "1/2-1/2", "Draw agreed"},
    {"CheckmateWins", kWhiteFoolsMate, kBlackFoolsMate, "", "0-1", "Black mates"},
    {"MissingProgramLoses", "no-such-engine-here", kRandom, "", "0-1", "White's engine failed to start"},
    {"UciEngineMates", (kEngine + " uci 1 f2f3,g2g4"), kBlackFoolsMate, "/fUCI", "0-1", "Black mates"},
    {"SanEngineIsUnderstood", kWhiteFoolsMate, (kEngine + " san 1 e7e5,d8h4"), "", "0-1",
     "Black mates"},
    {"VersionOneEngineWorks", kWhiteFoolsMate, (kEngine + " cecp1 1 e7e5,d8h4"), "/tc 0:10", "0-1",
     "Black mates"},
};

INSTANTIATE_TEST_SUITE_P(TestEngines, BoardJudgesEngines, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return info.param.name; });

TEST(BoardEndToEnd, EngineDirectoryAndSessionsWithIncrement) {
  BoardRunner board;
  // The engine is found in its directory and runs there; sessions of 10
  // moves with an increment keep a random game going.
  const std::string dir = std::string(QUORVIX_TEST_ENGINE).substr(0, std::string(QUORVIX_TEST_ENGINE).rfind('/'));
  const auto run = board.Play("/tc 0:03 /inc 0.1 /mps 10 /fd=" + dir + " /fcp='quorvix-test-engine uci 5' /fUCI "
                              "/scp='" + kEngine + " cecp 6' /autoflag /someUnknownOption=3 -anotherOne");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
  EXPECT_NE(run.pgn.find("[TimeControl \"10/3\"]"), std::string::npos) << run.pgn;
  EXPECT_NE(run.debug.find("go wtime"), std::string::npos);
  EXPECT_NE(run.debug.find("movestogo 10"), std::string::npos);
  EXPECT_NE(run.debug.find("/someUnknownOption=3"), std::string::npos) << "unknown options are noted";
}

TEST(BoardEndToEnd, ViewModeShowsTagsAndFinalPosition) {
  BoardRunner board;
  board.Play(std::string("/tc 0:02 /fcp='") + kWhiteFoolsMate + "' /scp='" + kBlackFoolsMate + "' /autoflag");
  const auto view = board.Run("/ncp /td 0 games/game.pgn");
  EXPECT_EQ(view.exitStatus, 0);
  EXPECT_NE(view.output.find("[Result \"0-1\"]"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("r n b . k b n r\np p p p . p p p\n"), std::string::npos) << view.output;
  EXPECT_NE(view.output.find("R N B Q K B N R\nWhite to move"), std::string::npos) << view.output;

  const auto missing = board.Run("/ncp /td 0 no-such-file.pgn");
  EXPECT_EQ(missing.exitStatus, 0);
  EXPECT_NE(missing.output.find("no-such-file.pgn"), std::string::npos);
}

// The path of an installed program (Debian puts some in /usr/games), or "".
std::string Installed(const std::string& program) {
  const std::string games = "/usr/games/" + program;
  if (std::system(("test -x " + games).c_str()) == 0) return games;
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0 ? program : "";
}

TEST(BoardEndToEnd, RealEnginesFinishAFastGame) {
  if (Installed("fairymax").empty() || Installed("stockfish").empty()) GTEST_SKIP() << "fairymax or stockfish not installed";
  BoardRunner board;
  const auto run = board.Play("/tc 0:04 /inc 0 /mps 0 /fcp=fairymax /scp=stockfish /sUCI /autoflag");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << run.debug;
  if (const std::string pgnExtract = Installed("pgn-extract"); !pgnExtract.empty()) {
    const std::string check =
        "cd '" + board.Directory() + "' && " + pgnExtract + " -s -r games/game.pgn > check.txt 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string report = BoardRunner::ReadFile(board.Directory() + "/check.txt");
    EXPECT_EQ(report.find("rror"), std::string::npos) << report;
  }
}

}  // namespace
