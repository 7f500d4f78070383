// The board under hostile engines and input: engines that forge the end
// line or flood the board, positions and numbers that are out of range.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "BoardRunner.h"
#include "board/CommandLine.h"
#include "board/GameViewer.h"
#include "board/LineBuffer.h"
#include "board/PgnReader.h"
#include "board/Position.h"
#include "board/TimeControl.h"

namespace board {
namespace {

const std::string kEngine = QUORVIX_TEST_ENGINE;

// Splits at newlines only, so a carriage return would stay inside its line. A newline at the end
// of the text adds no empty line, which lets lines.back() be the last line written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HostileEngine, ForgedEndLinesStayTextOfTheEngine) {
  BoardRunner board;
  // The two move lists make the shortest mate, 1. f3 e5 2. g4 Qh4#, so the true result is 0-1
  // while the first engine's output claims 1-0.
  const auto run =
      board.Play("/tc 0:05 /fcp='" + kEngine + " forge 1 f2f3,g2g4' /scp='" + kEngine + " cecp 1 e7e5,d8h4' /autoflag");
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.pgn.find("[Result \"0-1\"]"), std::string::npos) << run.pgn;
  EXPECT_EQ(run.debug.find('\r'), std::string::npos) << "a carriage return would start a line for some readers";
  // The carriage return is written out as the four characters \x0d, so the forged text stays
  // behind the engine's prefix on the same line.
  EXPECT_NE(run.debug.find("<first : thinking\\x0dGameEnds(1-0"), std::string::npos);
  // The sum is the length of the long line, 70306 bytes; less the 65536 kept, the note must say
  // 4770 more.
  EXPECT_NE(run.debug.find("cut at 65536 bytes; " + std::to_string(254 + 26 + 70000 + 26 - 65536) + " more"),
            std::string::npos);
  const std::vector<std::string> lines = Lines(run.debug);
  ASSERT_FALSE(lines.empty());
  // Leaves out the last line, the one place where GameEnds may begin a line. The check for an
  // empty list comes first because back() below needs an element.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // With position 0, rfind can match only at the start, so a result other than 0 means the line
    // does not begin with GameEnds.
    EXPECT_NE(lines[i].rfind("GameEnds", 0), 0u) << "line " << i;
    // The 20 extra bytes leave room for the prefix, such as the 9 characters of "<first : ".
    EXPECT_LE(lines[i].size(), LineBuffer::kMaxLine + 20) << "line " << i;
  }
  EXPECT_EQ(lines.back().rfind("GameEnds(0-1, Black mates)", 0), 0u) << lines.back();
}

TEST(HostileEngine, EngineFloodingTheBoardLosesAtOnce) {
  // Played with the flooding engine on each side, since the result and the side named in the
  // reason must follow the colour.
  for (const bool white : {true, false}) {
    BoardRunner board;
    const std::string flood = "'" + kEngine + " flood 4'", random = "'" + kEngine + " cecp 5'";
    const auto run =
        board.Play("/tc 0:05 /fcp=" + (white ? flood : random) + " /scp=" + (white ? random : flood) + " /autoflag");
    ASSERT_EQ(run.exitStatus, 0);
    const std::string side = white ? "White" : "Black";
    EXPECT_NE(run.pgn.find(std::string("[Result \"") + (white ? "0-1" : "1-0") + "\"]"), std::string::npos) << run.pgn;
    EXPECT_NE(BoardRunner::OneLine(run.pgn).find("{" + side + "'s engine floods the board with output}"),
              std::string::npos)
        << run.pgn;
    EXPECT_NE(run.debug.find("sent more than 32 MiB this game"), std::string::npos);
    // The bound is 1 MiB against a flood of more than 32 MiB, so a debug file that copied the
    // output would fail.
    EXPECT_LT(run.debug.size(), 1u << 20) << "the endless line is not kept";
    EXPECT_LT(run.seconds, 5.0);
  }
}

TEST(LineBuffer, KeepsABoundedPartOfLongLinesAndCountsTheRest) {
  LineBuffer buffer(8);
  const std::string input = "0123456789abc\r\nshort\r\n";
  for (char c : input) buffer.Append(&c, 1);  // a long line in many reads
  buffer.Append("endless line", 12);
  // Both finished lines are already waiting when the first is taken. DroppedFromLast speaks of the
  // line handed out last, so it must be asked before the next call.
  EXPECT_EQ(buffer.NextLine(), "01234567");
  EXPECT_EQ(buffer.DroppedFromLast(), 6u) << "the rest of the line and its carriage return";
  EXPECT_EQ(buffer.NextLine(), "short");
  EXPECT_EQ(buffer.DroppedFromLast(), 0u);
  // No newline has come, so there is no line yet. Rest hands out the unfinished text under the
  // same limit: 8 of its 12 characters, with 4 dropped.
  EXPECT_FALSE(buffer.NextLine());
  EXPECT_EQ(buffer.Rest(), "endless ");
  EXPECT_EQ(buffer.DroppedFromLast(), 4u);
}

TEST(PositionFen, RejectsPositionsTheRulesCannotReachWithAReason) {
  // Each row breaks one rule. In the check row, the rook on e1 attacks the king on e8 with White
  // to move, so that king could simply be taken.
  const struct {
    const char* fen;
    const char* problem;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/p3K3 b - - 0 1", "a pawn stands on the first or last rank (a1)"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on the first or last rank (a8)"},
      {"4k3/8/8/8/8/8/8/8 w - - 0 1", "each side needs exactly one king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "each side needs exactly one king"},
      {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
      {"4k3/8/8/8/8/8/8/4K3 w - a1 0 1", "the en-passant square a1 is not behind"},
      {"4k3/8/8/8/8/8/8/4K3 w - e3 0 1", "the en-passant square e3 is not behind"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999", "a move counter is out of range"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "a move counter is out of range"},
      {"4k3/8/8/8/8/8/8/4X3 w - - 0 1", "'X' is not a piece"},
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(Position::FromFen(c.fen, problem)) << c.fen;
    // Compares only the start of the message, so a row may leave off its end.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.fen << ": " << problem;
  }
  // The pawn on e4 has just passed over e3, unlike in the refused e3 row, where no pawn stands in
  // front of the square.
  EXPECT_TRUE(Position::FromFen("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1")) << "a real en-passant square";
}

TEST(GameViewer, SaysWhyAFenTagIsNotAPosition) {
  std::istringstream in("[FEN \"4k3/8/8/8/8/8/8/p3K3 b - - 0 1\"]\n1... a1 *\n");
  std::ostringstream out;
  // The reason FromFen gives must reach the reader word for word. at(0) throws if no game was
  // read, which fails the test instead of reading past the end.
  GameViewer::ShowGame(PgnReader::Read(in).at(0), out);
  EXPECT_NE(out.str().find("The FEN tag is not a position: a pawn stands on the first or last rank (a1)."),
            std::string::npos)
      << out.str();
}

TEST(TimeControl, RejectsNumbersTooLargeToConvert) {
  // 1001 and 60001 are one past their limits, and the last check takes all three limits exactly.
  // 1e300 is a finite double, so a test for infinity alone would let it through to an integer it
  // cannot fit.
  for (const auto& [tc, inc, mps] : std::vector<std::array<std::string, 3>>{{"5", "0", "5555555555"},
                                                                            {"5", "0", "1001"},
                                                                            {"1e300", "0", "0"},
                                                                            {"0:1e300", "0", "0"},
                                                                            {"5", "1e300", "0"},
                                                                            {"60001", "0", "0"}})
    EXPECT_FALSE(TimeControl::Parse(tc, inc, mps)) << tc << " " << inc << " " << mps;
  EXPECT_TRUE(TimeControl::Parse("60000", "3600", "1000"));
}

TEST(HostileInput, BoardSaysWhyATimeControlIsRejected) {
  BoardRunner board;
  const auto run = board.Play("/tc 0:02 /mps 5555555555 /fcp='" + kEngine + " cecp 1 f2f3,g2g4' /scp='" + kEngine +
                              " cecp 1 e7e5,d8h4'");
  EXPECT_EQ(run.exitStatus, 0);
  // One bad number replaces the whole time control: the valid /tc 0:02 is dropped too, and the
  // game is still played, with exit status 0.
  EXPECT_NE(run.debug.find("/mps 5555555555 is not valid (each a number from 0: /tc up to 60000 minutes, /inc up to "
                           "3600 seconds, /mps up to 1000); playing 5 minutes"),
            std::string::npos)
      << run.debug;
}

TEST(HostileInput, NoArgumentsOrHelpPrintUsageAndFail) {
  // The inner quotes keep the shell from expanding /? as a file name pattern.
  for (const std::string args : {"", "--help", "-h", "'/?'"}) {
    BoardRunner board;
    const auto run = board.Run(args);
    EXPECT_EQ(run.exitStatus, 2) << args;
    EXPECT_EQ(run.output.rfind("Usage: quorvix-board", 0), 0u) << args << ": " << run.output;
    EXPECT_TRUE(run.debug.empty()) << "no game is played";
  }
}

}  // namespace
}  // namespace board
