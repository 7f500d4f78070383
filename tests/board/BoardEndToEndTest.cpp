// End-to-end tests: the built board plays whole games against test engines
// (and real ones when installed) in a fresh directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "BoardRunner.h"
#include "board/GameRecord.h"
#include "board/Opening.h"
#include "board/PgnReader.h"

namespace {

// A line break at the very end adds no empty last entry, so back() is the last line written. An
// empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Checks everything Quorvix and PGN readers rely on, and returns the
// result read from the files.
std::string CheckFiles(const BoardRunner::Outcome& run) {
  // The EXPECT checks record a failure and go on, so the steps that index or dereference need
  // their own returns below.
  EXPECT_EQ(run.exitStatus, 0);
  const std::vector<std::string> pgn = Lines(run.pgn);
  EXPECT_GE(pgn.size(), 10u) << run.pgn;
  // Without this return the loop over the seven tags could read past the end. The empty result
  // also fails a caller that compares it.
  if (pgn.size() < 10) return "";
  // The seven tags that the PGN standard requires, in its order. Each must start its line, which
  // rfind with position 0 tests.
  const char* required[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pgn[i].rfind(std::string("[") + required[i] + " \"", 0), 0u) << pgn[i];
  EXPECT_EQ(pgn[6].substr(1, 6), "Result");
  // In [Result "1-0"] the value starts at index 9, after the bracket, the name, the blank and the
  // quote. The next quote is at 12, so 12 - 9 = 3 characters are taken.
  const std::string result = pgn[6].substr(9, pgn[6].find('"', 9) - 9);
  for (const std::string& line : pgn) EXPECT_LE(line.size(), 80u) << line;

  std::istringstream in(run.pgn);
  const std::vector<board::PgnGame> games = board::PgnReader::Read(in);
  EXPECT_EQ(games.size(), 1u);
  if (games.size() != 1) return result;
  EXPECT_EQ(games[0].result, result) << "the move text must end with the Result tag's value";
  const std::string fen = games[0].Tag("FEN");
  // A game without a FEN tag is replayed from the normal start. With one, the replay needs the tag
  // to hold a readable position, as the optional is dereferenced unchecked.
  board::GameRecord replay(fen.empty() ? board::Position::Start() : *board::Position::FromFen(fen));
  // Each move is looked up in the position reached so far, played, and compared with the replay's
  // own spelling. A move that is legal but written in another way therefore fails as well.
  for (const std::string& san : games[0].moves) {
    const auto move = replay.Find(san);
    EXPECT_TRUE(move.has_value()) << "not legal: " << san;
    // After an unknown move the position is no longer the game's, so the later moves could not be
    // judged.
    if (!move) break;
    replay.Play(*move);
    EXPECT_EQ(replay.SanMoves().back(), san) << "SAN must be written canonically";
  }

  const std::vector<std::string> debug = Lines(run.debug);
  EXPECT_GE(debug.size(), 6u);
  // The end line must come once and last. Case is ignored here, so another spelling of it in an
  // earlier line is caught too; i + 1 keeps the bound from wrapping when there are no lines.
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
  // Which of the three results comes out does not matter to the test, but "*", an unfinished game,
  // fails it.
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
  // The tag must hold the name the engine gave itself, not the command that started it.
  EXPECT_NE(run.pgn.find("[White \"Quorvix Test cecp\"]"), std::string::npos) << "engine names come from myname";
  EXPECT_NE(run.debug.find(">first : usermove "), std::string::npos);
}

// One game with a known ending. White and black are whole command lines that go between single
// quotes, so they must not contain one; extra holds further board options, and reason is the
// beginning of the PGN comment that explains the result.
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
  const auto run =
      board.Play("/tc 0:02 /inc 0 /mps 0 /fcp='" + c.white + "' /scp='" + c.black + "' " + c.extra + " /autoflag");
  EXPECT_EQ(CheckFiles(run), c.result) << run.debug;
  // OneLine undoes the wrapping, since a long comment may be split over two lines. There is no
  // closing brace in the search, so the comment may go on after the reason.
  EXPECT_NE(BoardRunner::OneLine(run.pgn).find("{" + c.reason), std::string::npos) << run.pgn;
  // Two clocks of 2 seconds without increment allow 4 seconds of thinking, so a run of 8 in such a
  // case has waited for something other than the clocks.
  EXPECT_LT(run.seconds, 8.0) << "an engine that misbehaves must not hold the board up";
}

// Objects at this level are initialised from top to bottom, so kEngine must stay above the strings
// and the table that are built from it.
const std::string kEngine = QUORVIX_TEST_ENGINE;
const std::string kRandom = kEngine + " cecp 3";
// Played against the next one this gives 1. f3 e5 2. g4 Qh4#, so Black mates on the second move
// and the result is 0-1.
const std::string kWhiteFoolsMate = kEngine + " cecp 1 f2f3,g2g4";
const std::string kBlackFoolsMate = kEngine + " cecp 1 e7e5,d8h4";

// In the claim that holds, the knights go out and back twice: the start position stands at the
// beginning, again after two moves by each side, and a third time with Black's last move f6g8. A
// claim made just before that move must count it. The claim before e7e5 has no repetition behind
// it and loses. The last four rows misbehave in no way or not at the board's expense: they show
// that a mate is judged alike over the different ways of talking to an engine.
const Misbehaviour kMisbehaviours[] = {
    {"IllegalMoveLoses", (kEngine + " illegal"), kRandom, "", "0-1", "White makes an illegal move"},
    {"CrashLoses", kRandom, (kEngine + " crash"), "", "1-0", "Black's engine crashed"},
    {"HangLosesOnTime", (kEngine + " hang"), kRandom, "", "0-1", "White loses on time"},
    {"ResignationLoses", kRandom, (kEngine + " resign"), "", "1-0", "Black resigns"},
    // Said in the same breath as its move: heard all the same.
    {"ResignationRightAfterAMoveLoses", (kEngine + " moveresign"), kRandom, "", "0-1", "White resigns"},
    {"FalseClaimLoses", (kEngine + " falseclaim"), kRandom, "", "0-1", "False win claim by White"},
    {"ClaimBeforeTheRepeatingMoveHolds", (kEngine + " cecp 1 g1f3,f3g1,g1f3,f3g1"),
     (kEngine + " claimlast 1 g8f6,f6g8,g8f6,f6g8"), "", "1/2-1/2", "3-fold repetition"},
    {"ClaimBeforeAnOrdinaryMoveLoses", kRandom, (kEngine + " claimlast 1 e7e5"), "", "1-0",
     "False draw claim by Black"},
    {"MutualOffersDraw", (kEngine + " draw"), (kEngine + " draw 2"), "", "1/2-1/2", "Draw agreed"},
    {"CheckmateWins", kWhiteFoolsMate, kBlackFoolsMate, "", "0-1", "Black mates"},
    {"MissingProgramLoses", "no-such-engine-here", kRandom, "", "0-1", "White's engine failed to start"},
    {"UciEngineMates", (kEngine + " uci 1 f2f3,g2g4"), kBlackFoolsMate, "/fUCI", "0-1", "Black mates"},
    {"SanEngineIsUnderstood", kWhiteFoolsMate, (kEngine + " san 1 e7e5,d8h4"), "", "0-1", "Black mates"},
    {"VersionOneEngineWorks", kWhiteFoolsMate, (kEngine + " cecp1 1 e7e5,d8h4"), "/tc 0:10", "0-1", "Black mates"},
};

// The name field becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(TestEngines, BoardJudgesEngines, ::testing::ValuesIn(kMisbehaviours),
                         [](const auto& info) { return info.param.name; });

TEST(BoardEndToEnd, EngineDirectoryAndSessionsWithIncrement) {
  BoardRunner board;
  // The engine is found in its directory and runs there; sessions of 10
  // moves with an increment keep a random game going.
  const std::string dir = std::string(QUORVIX_TEST_ENGINE).substr(0, std::string(QUORVIX_TEST_ENGINE).rfind('/'));
  // The two unknown options stand at the end, one with a value and one without; neither may keep
  // the game from being played.
  const auto run = board.Play("/tc 0:03 /inc 0.1 /mps 10 /fd=" + dir +
                              " /fcp='quorvix-test-engine uci 5' /fUCI "
                              "/scp='" +
                              kEngine + " cecp 6' /autoflag /someUnknownOption=3 -anotherOne");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
  // Ten moves in 3 seconds are written as 10/3. The closing quote in the search makes sure that
  // the increment is not part of this tag.
  EXPECT_NE(run.pgn.find("[TimeControl \"10/3\"]"), std::string::npos) << run.pgn;
  EXPECT_NE(run.debug.find("go wtime"), std::string::npos);
  EXPECT_NE(run.debug.find("movestogo 10"), std::string::npos);
  EXPECT_NE(run.debug.find("/someUnknownOption=3"), std::string::npos) << "unknown options are noted";
}

TEST(BoardEndToEnd, ViewModeShowsTagsAndFinalPosition) {
  BoardRunner board;
  // The same board object plays and then shows the game, because the viewed file lies in the
  // directory of that object.
  board.Play(std::string("/tc 0:02 /fcp='") + kWhiteFoolsMate + "' /scp='" + kBlackFoolsMate + "' /autoflag");
  const auto view = board.Run("/ncp /td 0 games/game.pgn");
  EXPECT_EQ(view.exitStatus, 0);
  EXPECT_NE(view.output.find("[Result \"0-1\"]"), std::string::npos) << view.output;
  // The final position after 1. f3 e5 2. g4 Qh4#: d8 is empty because the queen has left, and e7
  // because the pawn went to e5.
  EXPECT_NE(view.output.find("r n b . k b n r\np p p p . p p p\n"), std::string::npos) << view.output;
  // White has moved just two pawns, so its back rank is whole, and it is White's turn in the mated
  // position.
  EXPECT_NE(view.output.find("R N B Q K B N R\nWhite to move"), std::string::npos) << view.output;

  // A file that does not exist is reported by name, and the program still ends with status 0.
  const auto missing = board.Run("/ncp /td 0 no-such-file.pgn");
  EXPECT_EQ(missing.exitStatus, 0);
  EXPECT_NE(missing.output.find("no-such-file.pgn"), std::string::npos);
}

// The path of an installed program (Debian puts some in /usr/games), or "".
std::string Installed(const std::string& program) {
  // /usr/games is tried first because it need not be on the PATH. A program found there is
  // returned with its full path, one found by the shell under its bare name.
  const std::string games = "/usr/games/" + program;
  if (std::system(("test -x " + games).c_str()) == 0) return games;
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0 ? program : "";
}

TEST(BoardEndToEnd, RealEnginesFinishAFastGame) {
  if (Installed("fairymax").empty() || Installed("stockfish").empty())
    GTEST_SKIP() << "fairymax or stockfish not installed";
  BoardRunner board;
  const auto run = board.Play("/tc 0:04 /inc 0 /mps 0 /fcp=fairymax /scp=stockfish /sUCI /autoflag");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << run.debug;
  // The outside check of the PGN is an extra: without the program the test stands on the checks
  // before it.
  if (const std::string pgnExtract = Installed("pgn-extract"); !pgnExtract.empty()) {
    // The directory is changed first because the game's path is relative to it. Both output
    // streams go to one file, so that messages from either are read back.
    const std::string check =
        "cd '" + board.Directory() + "' && " + pgnExtract + " -s -r games/game.pgn > check.txt 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string report = BoardRunner::ReadFile(board.Directory() + "/check.txt");
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(report.find("rror"), std::string::npos) << report;
  }
}

}  // namespace

namespace {

// Runs pgn-extract over the game file; true when it is not installed.
void ExpectPgnExtractAccepts(const BoardRunner& board) {
  const std::string pgnExtract = Installed("pgn-extract");
  // Returns without a failure when the program is absent, so callers need not ask for it first.
  if (pgnExtract.empty()) return;
  const std::string check =
      "cd '" + board.Directory() + "' && " + pgnExtract + " -s -r games/game.pgn > check.txt 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0);
  const std::string report = BoardRunner::ReadFile(board.Directory() + "/check.txt");
  EXPECT_EQ(report.find("rror"), std::string::npos) << report;
  // As with "rror", leaving out the first letter finds the word with a small or a capital i.
  EXPECT_EQ(report.find("llegal"), std::string::npos) << report;
}

// Black is to move and the move number is 7, so the first move of a game from here is written as
// 7... and both engines are asked in an order that differs from the normal start.
const std::string kFen = "r3k2r/pppq1ppp/2np1n2/4p3/2B1P1b1/2NP1N2/PPP2PPP/R2QK2R b KQkq - 3 7";

}  // namespace

// Checks that a given start position reaches engines of both protocols and is recorded in the PGN.
// Black moves first from kFen, which decides what a UCI engine is told: as Black it gets the bare
// position, ended by a line break, while as White it hears of the position together with Black's
// first move, hence " moves " in the third case.
TEST(BoardEndToEnd, GameFromAFenStartIsToldToEveryEngineAndWrittenWithSetUp) {
  struct Case {
    std::string name, white, black, extra, told;
  };
  const Case cases[] = {
      {"CecpSetboard", kEngine + " cecp 3", kEngine + " cecp 4", "", ">second: setboard " + kFen},
      {"UciPositionFen", kEngine + " cecp 3", kEngine + " uci 4", "/sUCI", ">second: position fen " + kFen + "\n"},
      {"UciMovesAfterFen", kEngine + " uci 3", kEngine + " cecp 4", "/fUCI",
       ">first : position fen " + kFen + " moves "},
  };
  for (const Case& c : cases) {
    // A new board for each case, so that no file of one game is read as part of another.
    BoardRunner board;
    const auto run = board.Play("/tc 0:03 /fcp='" + c.white + "' /scp='" + c.black + "' " + c.extra + " /fen='" + kFen +
                                "' /autoflag");
    SCOPED_TRACE(c.name);
    const std::string result = CheckFiles(run);
    EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << run.debug;
    // The two tags are searched as one text, so FEN must follow directly after SetUp.
    EXPECT_NE(run.pgn.find("[SetUp \"1\"]\n[FEN \"" + kFen + "\"]\n"), std::string::npos) << run.pgn;
    EXPECT_NE(run.pgn.find("\n7... "), std::string::npos) << "black's first move is numbered from the FEN";
    EXPECT_EQ(run.pgn.find("rules infraction"), std::string::npos) << run.debug;
    EXPECT_NE(run.debug.find(c.told), std::string::npos) << run.debug;
    ExpectPgnExtractAccepts(board);
  }
}

// After three opening plies Black is the first to think. The test follows this through the PGN,
// where book moves and engine moves are commented differently, and through the two protocols: the
// UCI engine gets the opening in one position command, the CECP engine move by move.
TEST(BoardEndToEnd, OpeningMovesAreSetUpWithForceAndKeptInTheGame) {
  BoardRunner board;
  const auto run = board.Play("/tc 0:03 /fcp='" + kEngine + " cecp 3' /scp='" + kEngine +
                              " uci 4' /sUCI "
                              "/moves='e2e4 e7e5 g1f3' /autoflag");
  CheckFiles(run);
  // The opening's moves are book moves; the engines' moves carry their times.
  EXPECT_NE(run.pgn.find("\n1. e4 {book} 1... e5 {book} 2. Nf3 {book} 2... "), std::string::npos) << run.pgn;
  // The time varies from run to run, so a pattern stands for it. The lines are joined first
  // because the move text may wrap at any blank.
  EXPECT_TRUE(std::regex_search(BoardRunner::OneLine(run.pgn), std::regex(R"(2\.\.\. \S+ \{\d+\.\d\ds\} 3\. )")))
      << run.pgn;
  EXPECT_EQ(run.pgn.find("[FEN"), std::string::npos) << "the normal start needs no FEN tag";
  // The line break after g1f3 shows that no further move had been added when Black was first
  // asked.
  EXPECT_NE(run.debug.find(">second: position startpos moves e2e4 e7e5 g1f3\n"), std::string::npos) << run.debug;
  // White's engine hears the opening in force mode before its first move.
  const size_t force = run.debug.find(
      ">first : force\n>first : usermove e2e4\n>first : usermove e7e5\n"
      ">first : usermove g1f3\n");
  // Ends the test here, because the next search starts from this position in the text.
  ASSERT_NE(force, std::string::npos) << run.debug;
  EXPECT_NE(run.debug.find(">first : go", force), std::string::npos);
  ExpectPgnExtractAccepts(board);
}

// Three starts that are refused for different reasons: a board without kings, a move that the
// position does not allow, and a FEN with a black pawn on a1.
TEST(BoardEndToEnd, AStartThatCannotBePlayedIsNotPlayed) {
  const std::pair<std::string, std::string> cases[] = {
      {"/fen='8/8/8/8/8/8/8/8 w - - 0 1'", "not a FEN position"},
      {"/moves='e2e5'", "the opening move e2e5 is not legal"},
      {"/fen='4k3/8/8/8/8/8/8/p3K3 b - - 0 1'", "a pawn stands on the first or last rank (a1)"},
  };
  for (const auto& [option, reason] : cases) {
    BoardRunner board;
    const auto run = board.Play("/tc 0:03 /fcp='" + kRandom + "' /scp='" + kRandom + "' " + option + " /autoflag");
    // CheckFiles runs here as well, so even a game that did not begin must leave a complete PGN
    // and a debug file that ends with the result "*".
    EXPECT_EQ(CheckFiles(run), "*") << option;
    EXPECT_NE(run.pgn.find(reason), std::string::npos) << run.pgn;
    // Less than one side's clock of 3 seconds, so the refusal cannot have come from waiting for a
    // flag to fall.
    EXPECT_LT(run.seconds, 3.0);
  }
}

TEST(BoardEndToEnd, RealEnginesPlayFromAFenStart) {
  if (Installed("fairymax").empty() || Installed("stockfish").empty())
    GTEST_SKIP() << "fairymax or stockfish not installed";
  // Fairy-Max has no setboard: it is given the position in edit mode.
  BoardRunner board;
  const auto run = board.Play("/tc 0:04 /fcp=fairymax /scp=stockfish /sUCI /fen='" + kFen + "' /autoflag");
  const std::string result = CheckFiles(run);
  EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << run.debug;
  // In CECP's edit mode "#" clears the board, so it has to come before the pieces of the new
  // position.
  EXPECT_NE(run.debug.find(">first : edit\n>first : #\n"), std::string::npos) << run.debug;
  EXPECT_EQ(run.pgn.find("rules infraction"), std::string::npos) << run.pgn;
  ExpectPgnExtractAccepts(board);
}

// Lets engines report scores given on their command line, so that the rules for ending a game can
// be tested without real play.
TEST(BoardEndToEnd, AdjudicationEndsGamesOnTheEnginesScores) {
  struct Case {
    std::string name, whiteScore, blackScore, options, result, reason;
  };
  // In the first case 5 and -8 are both within 10 of zero. In the second White's -700 and Black's
  // 700 agree that Black is ahead, by more than the 500 asked for. In the third each side claims
  // 700 for itself, so the win rule does not apply and the limit of 9 moves ends the game.
  const Case cases[] = {
      {"DrawWhenBothScoresStayNearZero", "5", "-8", "/adjDrawMove 6 /adjDrawCount 3 /adjDrawScore 10", "1/2-1/2",
       "Draw by adjudication: both engines' scores within 10 cp for 3 moves"},
      {"WinWhenBothAgree", "-700", "700", "/adjWinCount 4 /adjWinScore 500", "0-1",
       "Black wins by adjudication: both engines score Black 500 cp or more ahead for 4 moves"},
      {"NoWinWhenTheyDisagreeButAMoveLimit", "700", "700", "/adjWinCount 2 /adjWinScore 500 /adjMaxMoves 9", "1/2-1/2",
       "Draw by adjudication: 9 moves played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRunner board;
    // Black's scores are from its own side, as engines report them.
    const auto run = board.Play("/tc 0:05 /fcp='" + kEngine + " cecp 3 - " + c.whiteScore + "' /scp='" + kEngine +
                                " uci 4 - " + c.blackScore + "' /sUCI " + c.options + " /autoflag");
    EXPECT_EQ(CheckFiles(run), c.result) << run.debug;
    EXPECT_NE(run.pgn.find("[Termination \"adjudication\"]"), std::string::npos) << run.pgn;
    std::string oneLine = run.pgn;
    for (char& ch : oneLine)
      if (ch == '\n') ch = ' ';
    // The reason's closing brace and the result are part of the search, so the comment must hold
    // nothing more and stand directly before the result.
    EXPECT_NE(oneLine.find("{" + c.reason + "} " + c.result), std::string::npos) << run.pgn;
    EXPECT_NE(run.debug.find(">first : post"), std::string::npos) << "a CECP engine must report its scores";
  }
}

// Follows the clock settings from the options to what each protocol says and to the PGN tag. CECP
// is told seconds and UCI milliseconds, so 0.05 becomes 50 and 0.3 becomes 300.
TEST(BoardEndToEnd, FineTimeControlsAndSearchLimitsReachTheEngines) {
  struct Case {
    std::string name, options;
    std::vector<std::string> told;
  };
  // In the last case White's CECP engine gets its depth but not its nodes, and the debug file has
  // to say so, while Black's UCI engine gets both limits in one go command.
  const Case cases[] = {
      {"TwoSecondsPlusFiftyMilliseconds",
       "/tc 0:02 /inc 0.05",
       {">first : level 0 0:02 0.05\n", " btime 2000 winc 50 binc 50\n", "[TimeControl \"2+0.05\"]"}},
      {"FixedTimePerMove", "/st 0.3", {">first : st 0.3\n", ">second: go movetime 300\n", "[TimeControl \"1/0.3\"]"}},
      {"NodesAndDepth",
       "/tc 0:05 /fdepth 3 /fnodes 500 /snodes 2000 /sdepth 4",
       {">first : sd 3\n", "-first : a node limit cannot be given over CECP", " nodes 2000 depth 4\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRunner board;
    // The limit of 4 moves keeps the games short, since only what the engines are told matters
    // here.
    const auto run = board.Play(c.options + " /mps 0 /fcp='" + kEngine + " cecp 3' /scp='" + kEngine +
                                " uci 4' /sUCI /adjMaxMoves 4 /autoflag");
    CheckFiles(run);
    // The debug file and the PGN are searched as one text, so a case can list protocol lines and
    // tags side by side.
    for (const std::string& text : c.told)
      EXPECT_NE((run.debug + run.pgn).find(text), std::string::npos) << text << "\n" << run.debug;
  }
}

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives engine options of good and bad kinds and checks what is sent, what is refused with a note,
// and that the engine has confirmed its options before it has to move.
TEST(EngineSetup, OptionsTheEngineListsAreSetBeforeTheGameAndOthersAreNoted) {
  struct Case {
    std::string name, options;
    std::vector<std::string> sent, notSent;
  };
  // The UCI case writes style=risky and expects the engine's own spelling, Style and Risky; Clear
  // Hash takes no value. Over CECP, true becomes 1 and Hash is sent as the memory command.
  // "Level=11" followed by a line break would be a sent command, while the note goes on with " not
  // set", so the line break keeps the two apart. In the last case the whole first option is
  // dropped, not just its second line, and the one after it still counts.
  const Case cases[] = {
      {"Uci",
       "/fUCI /fOptions='Hash=32,style=risky,Clear Hash,Bogus=1,Hash=abc,Ponder=maybe'",
       {">first : setoption name Hash value 32\n>first : setoption name Style value Risky\n"
        ">first : setoption name Clear Hash\n",
        "-first : unknown option Bogus=1", "-first : option Hash=abc not set", "-first : option Ponder=maybe not set",
        "Engine option of White (Quorvix Test uci): unknown option Bogus=1"},
       {"value abc", "Ponder value"}},
      {"Cecp",
       "/fOptions='Style=Risky,Resign=true,Level=11,Hash=64,Nope'",
       {">first : option Style=Risky\n>first : option Resign=1\n", ">first : memory 64\n",
        "-first : option Level=11 not set: a whole number from 1 to 10 is needed", "-first : unknown option Nope"},
       {"Level=11\n"}},
      // A line break in a value must not make a command of its own.
      {"LineBreakRefused",
       "/fUCI '/fOptions=Hash=8\nquit' /fOptions=Hash=9",
       {"engine option refused, it holds a control character", ">first : setoption name Hash value 9\n"},
       {"value 8", ">first : quit\n>first : ucinewgame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRunner board;
    // The engine must speak the protocol that the options announce, so its mode is taken from
    // them.
    const std::string protocol = Has(c.options, "/fUCI") ? " uci" : " cecp";
    const auto run = board.Play("/tc 0:03 /fcp='" + kEngine + protocol + " 3' /scp='" + kEngine + " cecp 4' " +
                                c.options + " /adjMaxMoves 3 /autoflag");
    CheckFiles(run);
    for (const std::string& text : c.sent) EXPECT_TRUE(Has(run.debug, text)) << text << "\n" << run.debug;
    for (const std::string& text : c.notSent) EXPECT_FALSE(Has(run.debug, text)) << text;
    // Set before the game: the engine confirms them before its first move.
    EXPECT_LT(run.debug.find("<first : set "), run.debug.find(protocol == " uci" ? ">first : go" : ">first : time"));
  }
}

// Covers a guess that comes true, a guess that fails and pondering switched off. The three flags
// of a case say which commands must appear in the debug file; as they are compared for equality, a
// command that should be absent fails the test just as a missing one does.
TEST(EngineSetup, UciEnginesPonderOnTheMoveTheyExpect) {
  struct Case {
    std::string name, black, flags;
    bool ponders, hits, misses;
  };
  const Case cases[] = {
      {"EveryReplyExpected", "ponder 0", "/ponder", true, true, false},
      {"RepliesThatSurprise", "uci 5", "/ponder", true, false, true},
      {"PonderingOff", "ponder 0", "/xponder", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRunner board;
    const auto run = board.Play("/tc 0:03 /fcp='" + kEngine + " ponder 0' /scp='" + kEngine + " " + c.black +
                                "' /fUCI /sUCI " + c.flags + " /adjMaxMoves 12 /autoflag");
    // The limit of 12 moves ends the game as a draw. Any other result means that the exchange
    // around pondering went wrong.
    EXPECT_EQ(CheckFiles(run), "1/2-1/2") << run.debug;
    EXPECT_EQ(Has(run.debug, ">first : setoption name Ponder value true\n"), c.ponders);
    EXPECT_EQ(Has(run.debug, ">first : go ponder wtime "), c.ponders) << run.debug;
    EXPECT_EQ(Has(run.debug, ">first : ponderhit\n"), c.hits) << run.debug;
    // A miss stops the search; the move it then sends is not taken as the
    // next one (the game would break on it or on a move out of turn), and
    // the next search starts only after it.
    EXPECT_EQ(Has(run.debug, ">first : stop\n>first : isready\n<first : bestmove "), c.misses) << run.debug;
    // After a stop the engine must first answer, so a new position sent directly behind it would
    // be too early.
    EXPECT_FALSE(Has(run.debug, ">first : stop\n>first : position"));
    EXPECT_FALSE(Has(run.debug, "out of turn"));
  }
}

TEST(EngineSetup, EachEngineKeepsItsOwnTimeControlAndTheGameSaysBoth) {
  BoardRunner board;
  const auto run = board.Play("/tc 0:03 /inc 0 /ftc 0:06 /finc 0.1 /sst 0.2 /fcp='" + kEngine + " uci 3' /fUCI /scp='" +
                              kEngine + " cecp 4' /adjMaxMoves 3 /autoflag");
  CheckFiles(run);
  EXPECT_TRUE(Has(run.pgn, "[WhiteTimeControl \"6+0.1\"]\n[BlackTimeControl \"1/0.2\"]\n")) << run.pgn;
  // The opening bracket in the search keeps the two longer tag names from matching.
  EXPECT_FALSE(Has(run.pgn, "[TimeControl "));
  // Each clock is told in its owner's terms: 6 seconds are wtime 6000 with winc 100, and Black's
  // 0.2 seconds a move are btime 200 without increment.
  EXPECT_TRUE(Has(run.debug, ">first : go wtime 6000 btime 200 winc 100 binc 0\n")) << run.debug;
  EXPECT_TRUE(Has(run.debug, ">second: st 0.2\n"));

  // The same control for both is one TimeControl tag, as before.
  BoardRunner same;
  // White's own 0:03 equals the common control that Black uses, so one tag is enough although an
  // option for one side was given.
  const auto plain = same.Play("/tc 0:03 /ftc 0:03 /fcp='" + kEngine + " cecp 3' /scp='" + kEngine +
                               " cecp 4' /adjMaxMoves 2 /autoflag");
  EXPECT_TRUE(Has(plain.pgn, "[TimeControl \"3\"]\n")) << plain.pgn;
}

// The scores on the command lines are in centipawns: 25 is written as +0.25 and -130 as -1.30.
// Black's score keeps the sign the engine gave it. The number after the slash is the depth, and
// the book move carries neither.
TEST(EngineSetup, EveryEngineMoveCarriesItsScoreDepthAndTime) {
  BoardRunner board;
  const auto run = board.Play("/tc 0:03 /fcp='" + kEngine + " uci 3 - 25' /fUCI /scp='" + kEngine +
                              " cecp 4 - -130' /moves='d2d4' /adjMaxMoves 4 /autoflag");
  CheckFiles(run);
  // The first empty line ends the tags, and the 2 skips both line breaks, so the pattern's ^ meets
  // the first move.
  const std::string moves = BoardRunner::OneLine(run.pgn.substr(run.pgn.find("\n\n") + 2));
  EXPECT_TRUE(std::regex_search(moves, std::regex(R"(^1\. d4 \{book\} 1\.\.\. \S+ \{-1\.30/1 \d+\.\d\ds\} 2\. \S+ )"
                                                  R"(\{\+0\.25/7 \d+\.\d\ds\} )")))
      << moves;
  // The reason stays the last comment, right before the result.
  EXPECT_TRUE(std::regex_search(moves, std::regex(R"(s\} \{Draw by adjudication: 4 moves played\} 1/2-1/2)"))) << moves;
  ExpectPgnExtractAccepts(board);
}

TEST(EngineSetup, FinalPositionsGoToTheEpdFileAndExtrasToTheMoveComments) {
  BoardRunner board;
  // The name reaches the board as one word and is opened as it is.
  const std::string options = "/tc 0:03 /fcp='" + kEngine + " uci 3 - 25' /fUCI /scp='" + kEngine +
                              " cecp 4 - -130' /adjMaxMoves 4 /autoflag /epdOut='final $HOME.epd' /pgnExtras";
  std::vector<std::string> finals;
  // Both games run in the same directory, so the second shows whether the EPD file is extended or
  // overwritten.
  for (int game = 0; game < 2; ++game) {
    const auto run = board.Play(options);
    CheckFiles(run);
    std::istringstream in(run.pgn);
    const std::vector<board::PgnGame> games = board::PgnReader::Read(in);
    ASSERT_EQ(games.size(), 1u);
    std::string moves, error;
    // The moves read from the PGN are replayed to get the final position, so the EPD line is
    // checked against the game file and not against the board's own word.
    for (const std::string& move : games[0].moves) moves += move + " ";
    const std::optional<board::GameRecord> played = board::Opening::Build("", moves, error);
    ASSERT_TRUE(played) << error;
    std::istringstream fen(played->Current().Fen());
    std::string f[6];
    for (std::string& field : f) fen >> field;
    // EPD keeps the first four FEN fields and writes the two counters as operations: a FEN ending
    // in "3 7" becomes "hmvc 3; fmvn 7;".
    finals.push_back(f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " hmvc " + f[4] + "; fmvn " + f[5] + ";");
    // The UCI engine reports nodes, the CECP engine its thinking's nodes;
    // nps is reckoned from them where the engine gave none.
    const std::string text = BoardRunner::OneLine(run.pgn.substr(run.pgn.find("\n\n") + 2));
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\{\+0\.25/7 \d+\.\d\ds, n=1, nps=\d+\} )"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\{-1\.30/1 \d+\.\d\ds, n=\d+, nps=\d+\} )"))) << text;
    ExpectPgnExtractAccepts(board);
  }
  // One line a game, appended.
  EXPECT_EQ(BoardRunner::ReadFile(board.Directory() + "/final $HOME.epd"), finals[0] + "\n" + finals[1] + "\n");
}

TEST(Tablebases, EndTheGameWithTheTablesResult) {
  const std::string tables = QUORVIX_SYZYGY_DIR;
  if (!std::filesystem::is_directory(tables)) GTEST_SKIP() << "no Syzygy tables for tests in " << tables;
  struct Case {
    const char* name;
    std::string fen, white, pieces, result, moves;
  };
  // White's first move takes the rook: three pieces, Black to move and lost.
  // A start the tables know ends before any move.
  const Case cases[] = {
      {"AfterACapture", "8/8/8/4k3/8/8/1r6/KQ6 w - - 0 1", kEngine + " cecp 1 b1b2", "3", "1-0",
       "1. Qxb2+ {0.00s} {White wins by adjudication: tablebase loss for Black (KQvK)} 1-0"},
      {"AtTheStart", "8/8/3b4/4k3/8/8/8/K6R w - - 0 1", kEngine + " cecp 1", "4", "1/2-1/2",
       "{Draw by adjudication: tablebase draw (KRvKB)} 1/2-1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRunner board;
    const auto run = board.Play("/tc 0:03 /fcp='" + c.white + "' /scp='" + kEngine + " cecp 2' /fen='" + c.fen +
                                "' /syzygyPath='" + tables + "' /syzygyPieces " + c.pieces + " /autoflag");
    EXPECT_EQ(CheckFiles(run), c.result) << run.debug;
    EXPECT_TRUE(Has(run.pgn, "[Termination \"adjudication\"]")) << run.pgn;
    // The time of a move varies, so each one is replaced by 0.00s before the move text is
    // compared.
    EXPECT_TRUE(Has(std::regex_replace(BoardRunner::OneLine(run.pgn), std::regex(R"(\d+\.\d\ds)"), "0.00s"), c.moves))
        << run.pgn;
    EXPECT_TRUE(Has(run.debug, "Tablebases: positions of up to " + c.pieces + " pieces, from " + tables + "\n"))
        << run.debug;
    ExpectPgnExtractAccepts(board);
  }
}

// King and knight against king are three pieces, within the limit of 5, so usable tables would
// have applied from the start. Without them the draw has to come from the rules of chess.
TEST(Tablebases, WithoutTablesTheGameGoesOnAndTheDebugFileSaysWhy) {
  BoardRunner board;
  const auto run = board.Play("/tc 0:03 /fcp='" + kEngine + " cecp 1' /scp='" + kEngine +
                              " cecp 2' /fen='8/8/8/4k3/8/3n4/8/K7 w - - 0 1' /syzygyPath=/no/such/tables "
                              "/syzygyPieces 5 /autoflag");
  EXPECT_EQ(CheckFiles(run), "1/2-1/2") << run.debug;
  EXPECT_FALSE(Has(run.pgn, "adjudication")) << "insufficient material ends it by the rules" << run.pgn;
  const std::string note =
      "Not acted on: /syzygyPath=/no/such/tables: no Syzygy tables in '/no/such/tables' (not a directory: "
      "/no/such/tables); no game is adjudicated by tablebases\n";
  EXPECT_TRUE(Has(run.debug, note)) << run.debug;
  // The first and the last place of the note are the same, so it stands there once. The check
  // before this one is needed as well, because a missing note would give npos twice.
  EXPECT_EQ(run.debug.find(note), run.debug.rfind(note)) << "said once";
}

}  // namespace
