// The debug file watch: five lines dropped, the end line found, a file read
// on from where the last look ended.
#include "RunningFixture.h"
#include "platform/LineReader.h"
#include "running/DebugFileWatcher.h"

using namespace platform;
using namespace running;

namespace {

using Outcome = DebugFileWatcher::Outcome;

class DebugFileWatcherTest : public RunningFixture {
 protected:
  std::string File() const { return Path("winboard.debug"); }
  void Append(const std::string& text) { std::ofstream(File(), std::ios::app | std::ios::binary) << text; }
  DebugFileWatcher watcher_;
};

TEST_F(DebugFileWatcherTest, MissingFileCannotBeOpened) { EXPECT_EQ(watcher_.Check(File()), Outcome::CannotOpen); }

TEST_F(DebugFileWatcherTest, EndLineAmongTheFirstFiveDoesNotCount) {
  Append("gameends early\n2\n3\n4\nGAMEENDS 5\n6\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  Append("GameEnds now\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::GameEnded);
}

TEST_F(DebugFileWatcherTest, ReadsOnFromTheLastPositionAndWaitsForWholeLines) {
  Append("1\n2\n3\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  EXPECT_EQ(watcher_.Position(), 0) << "the five lines are dropped only once they are there";
  Append("4\n5\nmove 1\ngame");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  const long before = watcher_.Position();
  EXPECT_EQ(before, static_cast<long>(std::string("1\n2\n3\n4\n5\nmove 1\n").size()));
  Append("ends 1-0\n");  // the line the board was writing is read whole
  EXPECT_EQ(watcher_.Check(File()), Outcome::GameEnded);
}

// What collection needs of the file is kept as it is read, whichever look
// read it: the file is not opened again for it.
TEST_F(DebugFileWatcherTest, KeepsTheEndLineAndTheBoardsOptionNotes) {
  Append("Engine option of (among the first five)\n2\n3\n4\n5\n");
  Append("Engine option of White (A): unknown option X=1: the engine does not list it\n");
  Append("-first : Engine option of an engine's own line\nEngine option of Black (B): opt");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  EXPECT_EQ(watcher_.EndLine(), "");
  Append("ion Y=2 not set: out of range\r\nGameEnds(1-0, White mates)\nafter\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::GameEnded);
  EXPECT_EQ(watcher_.EndLine(), "GameEnds(1-0, White mates)");
  EXPECT_EQ(watcher_.OptionNotes(),
            "Engine option of White (A): unknown option X=1: the engine does not list it\n"
            "Engine option of Black (B): option Y=2 not set: out of range\n");
  watcher_.Reset();
  EXPECT_EQ(watcher_.EndLine(), "");
  EXPECT_EQ(watcher_.OptionNotes(), "");
}

TEST_F(DebugFileWatcherTest, LongLinesAreOneLineAndBinaryJunkIsHarmless) {
  // A 600-character line is one line: three more complete the five.
  Append(std::string(600, 'a') + "\n2\n3\n4\n5\n");
  std::string junk(2000, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 37) % 256);
  Append(junk + "\nnot the end\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  Append("gameends\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::GameEnded);
}

}  // namespace

namespace {

// An engine's long line must not end the game, wherever "GameEnds" falls in
// it, also when the line is still being written between two looks.
TEST_F(DebugFileWatcherTest, TextFarIntoALongLineNeverEndsTheGame) {
  Append("1\n2\n3\n4\n5\n");
  Append(std::string(254, 'x') + "GameEnds(forged)\n");
  Append(std::string(LineReader::kMaxLineLength, 'y') + "gameends forged too\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  Append(std::string(LineReader::kMaxLineLength + 10, 'z'));
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  Append("gameends still the same line\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::NotYet);
  Append("GameEnds the board's line\n");
  EXPECT_EQ(watcher_.Check(File()), Outcome::GameEnded);
}

// A file longer than the piece it is read in: lines cut by a piece's end
// are read whole from the next, the dropped lines counted across pieces.
TEST_F(DebugFileWatcherTest, AFileLongerThanAPieceIsReadAcrossThePieces) {
  const size_t piece = DebugFileWatcher::kPiece;
  struct Case {
    std::string head;  // before the end line
  };
  const Case cases[] = {
      // The end line straddles the end of the first piece.
      {"1\n2\n3\n4\n5\n" + std::string(piece - 10 - 4, 'y') + "\n"},
      // The first of the dropped lines alone is longer than a piece.
      {std::string(piece + 300, 'z') + "\n2\n3\n4\n5\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(File());
    DebugFileWatcher watcher;
    Append(c.head + "GameEnds(1-0, White mates)\n");
    EXPECT_EQ(watcher.Check(File()), Outcome::GameEnded);
    EXPECT_EQ(watcher.EndLine(), "GameEnds(1-0, White mates)");
  }
}

}  // namespace
