/*
 * Tests the time and text side of a game: time controls, the clock that spends them, the PGN
 * writer and reader, and the buffer that cuts input into lines. Times are charged and compared in
 * microseconds, while the PGN tags hold seconds. FoolsMate supplies the short decided game for the
 * writer tests, and one of them feeds the writer's text to the reader to show that escaped tags
 * and moves survive the round trip.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "board/ChessClock.h"
#include "board/LineBuffer.h"
#include "board/PgnReader.h"
#include "board/PgnWriter.h"

namespace board {
namespace {

// The first three fields are the option texts given to Parse; level and pgn are the two texts
// expected back.
struct TimeControlCase {
  const char* tc;
  const char* inc;
  const char* mps;
  const char* level;
  const char* pgn;
};

TEST(TimeControl, ParsesAndSpeaksBothFormats) {
  // A bare number is minutes: "40" becomes 2400 seconds in the PGN value, and "0.5" becomes 30. An
  // increment of -1 with 40 moves gives the session form "40/2400". Only the level command rounds,
  // so "0:59.6" is sent as 1 minute but recorded as 59.6.
  const TimeControlCase cases[] = {
      {"5", "0", "0", "level 0 5 0", "300"},
      {"0:10", "0", "0", "level 0 0:10 0", "10"},
      {"1:30", "2", "0", "level 0 1:30 2", "90+2"},
      {"40", "-1", "40", "level 40 40 0", "40/2400"},
      {"0.5", "0.25", "0", "level 0 0:30 0.25", "30+0.25"},
      // The level command holds whole seconds: the nearest, and at least one.
      {"0:01.5", "0", "0", "level 0 0:02 0", "1.5"},
      {"0:00.4", "0.1", "0", "level 0 0:01 0.1", "0.4+0.1"},
      {"0:59.6", "0", "0", "level 0 1 0", "59.6"},
  };
  for (const auto& c : cases) {
    const auto tc = TimeControl::Parse(c.tc, c.inc, c.mps);
    ASSERT_TRUE(tc) << c.tc;
    EXPECT_EQ(tc->LevelCommand(), c.level);
    EXPECT_EQ(tc->PgnValue(), c.pgn);
  }
  EXPECT_FALSE(TimeControl::Parse("five", "0", "0"));
  EXPECT_FALSE(TimeControl::Parse("5", "x", "0"));
}

TEST(ChessClock, ChargesMovesAddsIncrementAndRefillsSessions) {
  // Ten seconds for every two moves, with one second added per move. White's second move ends the
  // session, so it earns the increment and a fresh ten seconds, and the move count returns to 2.
  ChessClock clock(*TimeControl::Parse("0:10", "1", "2"));
  EXPECT_EQ(clock.MovesToGo(Color::White), 2);
  clock.Charge(Color::White, 3'000'000);
  EXPECT_EQ(clock.RemainingMicros(Color::White), 8'000'000);  // 10 - 3 + 1
  EXPECT_EQ(clock.RemainingMicros(Color::Black), 10'000'000);
  EXPECT_EQ(clock.MovesToGo(Color::White), 1);
  clock.Charge(Color::White, 1'000'000);
  EXPECT_EQ(clock.RemainingMicros(Color::White), 18'000'000);  // 8 - 1 + 1 + a new session's 10
  EXPECT_EQ(clock.MovesToGo(Color::White), 2);
  // A move accepted within the grace past zero is not carried on: the
  // clock starts the next move at zero plus the increment.
  ChessClock fast(*TimeControl::Parse("0:01", "0.01", "0"));
  // The move took 1.03 s of a 1 s clock. The 30 ms overrun is dropped, not subtracted, which
  // leaves just the 10 ms increment.
  fast.Charge(Color::Black, 1'030'000);
  EXPECT_EQ(fast.RemainingMicros(Color::Black), 10'000);
}

TEST(ChessClock, EachSideRunsItsOwnControl) {
  // White has no session, so its MovesToGo stays 0, while Black refills after two moves. Different
  // increments and sessions show that a charge uses the control of the side that moved.
  ChessClock clock(*TimeControl::Parse("0:06", "0.5", "0"), *TimeControl::Parse("0:03", "0", "2"));
  EXPECT_EQ(clock.RemainingMicros(Color::White), 6'000'000);
  EXPECT_EQ(clock.RemainingMicros(Color::Black), 3'000'000);
  EXPECT_EQ(clock.MovesToGo(Color::White), 0);
  EXPECT_EQ(clock.MovesToGo(Color::Black), 2);
  clock.Charge(Color::White, 1'000'000);
  clock.Charge(Color::Black, 1'000'000);
  clock.Charge(Color::Black, 1'000'000);
  EXPECT_EQ(clock.RemainingMicros(Color::White), 5'500'000);
  EXPECT_EQ(clock.RemainingMicros(Color::Black), 4'000'000);  // 3 - 2 + a new session's 3
}

// Declared here because the next test uses it before its definition.
GameRecord FoolsMate();

TEST(PgnWriter, MoveCommentsAsTestersToolsReadThem) {
  // An empty report stands for a move with no search data; its comment then holds the time alone.
  struct Case {
    std::optional<SearchReport> report;
    int64_t micros;
    const char* text;
  };
  // Scores are in hundredths of a pawn, so 35 reads +0.35, and zero carries no sign. With the mate
  // flag set the number is a count of moves, so 5 reads +M5. Times round to hundredths: 1,995,000
  // microseconds gives 2.00s.
  const Case cases[] = {
      {SearchReport{35, false, 12}, 523'000, "+0.35/12 0.52s"},
      {SearchReport{-120, false, 9}, 1'995'000, "-1.20/9 2.00s"},
      {SearchReport{0, false, 1}, 4'000, "0.00/1 0.00s"},
      {SearchReport{-5, false, 3}, 10'000, "-0.05/3 0.01s"},
      {SearchReport{5, true, 20}, 60'000'000, "+M5/20 60.00s"},
      {SearchReport{-3, true, 6}, 30'000, "-M3/6 0.03s"},
      {std::nullopt, 70'000, "0.07s"},
  };
  for (const Case& c : cases) EXPECT_EQ(PgnWriter::MoveComment(c.report, c.micros), c.text);

  // With the extras, what else the engine said; nps from the nodes and the
  // time when it gave none.
  const Case extras[] = {
      {SearchReport{39, false, 13, 123456, 131340, 20}, 940'000, "+0.39/13 0.94s, n=123456, nps=131340, s=20"},
      {SearchReport{39, false, 13, 50000, -1, -1}, 500'000, "+0.39/13 0.50s, n=50000, nps=100000"},
      {SearchReport{39, false, 13, -1, -1, 7}, 500'000, "+0.39/13 0.50s, s=7"},
      {SearchReport{39, false, 13, 10, -1, -1}, 0, "+0.39/13 0.00s, n=10"},
      {std::nullopt, 70'000, "0.07s"},
  };
  // A field of -1 is left out, except that nps is worked out when nodes and time allow: 50,000
  // nodes in 0.5 s give 100000. At zero time there is nothing to divide by, so nps is omitted.
  for (const Case& c : extras) EXPECT_EQ(PgnWriter::MoveComment(c.report, c.micros, true), c.text);
  EXPECT_EQ(PgnWriter::MoveComment(extras[0].report, extras[0].micros, false), "+0.39/13 0.94s");

  PgnHeader header;
  // Controls that differ per side go into two tags of their own, and the shared TimeControl tag
  // must then be absent.
  header.whiteTimeControl = "60+1";
  header.blackTimeControl = "30+1";
  const GameRecord game = FoolsMate();
  const std::string text = PgnWriter::Format(header, game, GameOutcome::Win(Color::Black, "Black mates"),
                                             {"book", "book", "+0.10/5 0.20s", "{+M1/3} 0.10s"});
  // The first blank line ends the tags. Line breaks in the rest become blanks so that the search
  // below does not depend on where the writer wrapped.
  std::string moves = text.substr(text.find("\n\n") + 2);
  for (char& c : moves)
    if (c == '\n') c = ' ';
  EXPECT_NE(text.find("[WhiteTimeControl \"60+1\"]\n[BlackTimeControl \"30+1\"]\n[Termination"), std::string::npos);
  EXPECT_EQ(text.find("[TimeControl"), std::string::npos);
  // Black's moves after a comment carry their number again; braces in a
  // comment's text cannot end it early.
  EXPECT_NE(moves.find("1. f3 {book} 1... e5 {book} 2. g4 {+0.10/5 0.20s} 2... Qh4# { +M1/3 0.10s} {Black mates} 0-1"),
            std::string::npos)
      << text;
}

GameRecord FoolsMate() {
  GameRecord game;
  // Find's result is dereferenced unchecked, so each move must be legal in the position reached so
  // far. The last one mates, which is why the callers pass a win for Black.
  for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"}) game.Play(*game.Find(m));
  return game;
}

TEST(PgnWriter, WritesTagsInOrderAndMoveTextEndingInTheResult) {
  PgnHeader header;
  header.date = "2026.01.02";
  // The quote here and the backslash below are the characters that PGN strings must escape.
  header.white = "Eng \"A\"";
  header.black = "B\\C";
  header.timeControl = "300";
  const std::string text = PgnWriter::Format(header, FoolsMate(), GameOutcome::Win(Color::Black, "Black mates"));
  EXPECT_EQ(text,
            "[Event \"Computer chess game\"]\n[Site \"?\"]\n[Date \"2026.01.02\"]\n[Round \"-\"]\n"
            "[White \"Eng \\\"A\\\"\"]\n[Black \"B\\\\C\"]\n[Result \"0-1\"]\n[TimeControl \"300\"]\n"
            "[Termination \"normal\"]\n\n1. f3 e5 2. g4 Qh4# {Black mates} 0-1\n\n");

  // Two copies in a row check that the reader ends one game and starts the next cleanly; the
  // checks below look at the second copy.
  std::istringstream in(text + text);
  const auto games = PgnReader::Read(in);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[1].Tag("White"), "Eng \"A\"");
  EXPECT_EQ(games[1].Tag("Black"), "B\\C");
  EXPECT_EQ(games[1].moves, (std::vector<std::string>{"f3", "e5", "g4", "Qh4#"}));
  EXPECT_EQ(games[1].result, "0-1");
}

TEST(PgnWriter, WrapsLongGamesAt80Columns) {
  GameRecord game;
  for (int i = 0; i < 40; ++i)
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
      // The four knight moves restore the start position, which stands for the third time after
      // two rounds. This break leaves only the inner loop, but later rounds stop at the same test,
      // so no more moves are played.
      if (game.Occurrences() >= 3) break;
      game.Play(*game.Find(m));
    }
  const std::string text =
      PgnWriter::Format(PgnHeader{}, game, GameOutcome::Drawn("a long reason that may have to break somewhere"));
  std::istringstream lines(text);
  // Tag lines are measured too, not just the move text.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), PgnWriter::kLineWidth) << line;
  EXPECT_NE(text.find("1/2-1/2\n\n"), std::string::npos);
}

TEST(PgnReader, SkipsCommentsVariationsNumbersAndGlyphs) {
  // Covers a variation nested in another, a move number joined to its move, a semicolon comment
  // that ends with its line, and a last game without a closing line break.
  std::istringstream in(
      "[Event \"x\"]\n\n1. e4 {best} (1. d4 d5 (1... Nf6)) e5 $1 2.Nf3 ; rest of line\n 2... Nc6 *\n"
      "[Event \"y\"]\n1. d4 1-0");
  const auto games = PgnReader::Read(in);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].moves, (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
  EXPECT_EQ(games[0].result, "*");
  EXPECT_EQ(games[1].moves, std::vector<std::string>{"d4"});
}

TEST(LineBuffer, CutsLinesAcrossReadsAndDropsCarriageReturns) {
  LineBuffer buffer;
  const std::string first = "move e2", second = "e4\r\npong 1\nrest";
  buffer.Append(first.data(), first.size());
  // No line break has arrived yet, so the partial text must stay in the buffer until the next
  // Append completes it.
  EXPECT_FALSE(buffer.NextLine());
  buffer.Append(second.data(), second.size());
  EXPECT_EQ(buffer.NextLine(), "move e2e4");
  EXPECT_EQ(buffer.NextLine(), "pong 1");
  EXPECT_FALSE(buffer.NextLine());
  // Text after the last line break is never returned as a line, but it can still be fetched.
  EXPECT_EQ(buffer.Rest(), "rest");
}

}  // namespace
}  // namespace board
