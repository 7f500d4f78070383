// Result collection: the game file read once into a value (its result tag,
// the board's ending), the copy into the tourney PGN file with the tourney's
// tags, and what happens when a file is missing or unwritable.
#include "RunningFixture.h"
#include "platform/LineReader.h"
#include "running/FinishedGame.h"
#include "running/ResultCollector.h"
#include "running/SpoolMaintenance.h"
#include "running/Spooler.h"
#include "tests/unit/support/FileSizeLimit.h"
#include "tests/unit/support/OpenCount.h"
#include "tests/unit/support/TextCount.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

// Turns a finished game's PGN text into a result and checks what that does to the game, the
// tourney PGN file and the messages. The first tests hand text straight to FinishedGame and need
// no files. The CollectTest ones start from a spooled game 1, write a PGN file under the name the
// game holds, call ResultCollector or SpoolMaintenance, and compare what is left on disk with the
// game's fields. A collection may empty the game's PgnFile, so tests that look at that file
// afterwards copy the name first.
struct ScanCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold letters,
  // digits and underscores only.
  const char* name;
  // Owns its text, because several cases are built from a temporary std::string; a plain pointer
  // would be left dangling.
  std::string text;
  // UNKNOWN stands for no result tag found at all, UNFINISHED for a tag that was found but shows
  // neither a win nor a draw where the result is read.
  GameResult expected;
};

class ScanTest : public RunningFixture, public ::testing::WithParamInterface<ScanCase> {};

// The tag's name matches in upper or lower case, but its value is taken from a fixed place. In
// [Result "1-0"] the value starts at column 9, counted from 0; with two blanks column 9 holds the
// quote, so the tag counts as found and its result as unfinished.
TEST_P(ScanTest, ReadsTheFirstResultTagAtItsFixedColumn) {
  EXPECT_EQ(FinishedGame::FromText(GetParam().text).result, GetParam().expected);
}

// The long-line cases guard the idea of where a line starts. If the text were cut into pieces and
// each piece taken for a line, the tag after 254 characters would be read first and give
// WHITE_WIN, where the next line's 0-1 must count. The 5000-character case shows the reverse: a
// real line break after a long line still makes the next tag valid.
INSTANTIATE_TEST_SUITE_P(
    Tags, ScanTest,
    ::testing::Values(
        ScanCase{"WhiteWin", "[Event \"x\"]\n[Result \"1-0\"]\n", GameResult::WHITE_WIN},
        ScanCase{"BlackWin", "[result \"0-1\"]\n", GameResult::BLACK_WIN},
        ScanCase{"Draw", "[RESULT \"1/2-1/2\"]\n", GameResult::DRAW},
        ScanCase{"Star", "[Result \"*\"]\n", GameResult::UNFINISHED},
        ScanCase{"TwoBlanksShiftTheText", "[Result  \"1-0\"]\n", GameResult::UNFINISHED},
        ScanCase{"FirstTagCounts", "[Result \"0-1\"]\n[Result \"1-0\"]\n", GameResult::BLACK_WIN},
        ScanCase{"NoTag", "[Event \"x\"]\n1. e4 *\n", GameResult::UNKNOWN},
        ScanCase{"ShortLines", "[\n[Res\n", GameResult::UNKNOWN}, ScanCase{"EmptyFile", "", GameResult::UNKNOWN},
        // Text far into a long line (an engine's comment) never starts a line.
        ScanCase{"TagAfter254Characters", std::string(254, 'x') + "[Result \"1-0\"]\n[Result \"0-1\"]\n",
                 GameResult::BLACK_WIN},
        ScanCase{"TagBeyondTheLineBound", std::string(LineReader::kMaxLineLength, '{') + "[Result \"1-0\"]\n",
                 GameResult::UNKNOWN},
        ScanCase{"LongLineBeforeTheTag", std::string(5000, 'x') + "\n[Result \"1-0\"]\n", GameResult::WHITE_WIN}),
    [](const auto& info) { return std::string(info.param.name); });

// The board's ending comes from the first game's tags and the last comment of
// its moves; the result is checked against the board's end-of-game line.
TEST(FinishedGameTest, TheBoardsEndingAndItsEndLine) {
  // Two things here must be ignored: {book}, since a later comment follows in the same game, and
  // the whole second game, whose normal termination and own comment would otherwise replace the
  // first game's.
  const FinishedGame crashed = FinishedGame::FromText(
      "[Event \"x\"]\r\n[Result \"1-0\"]\r\n[Termination \"abandoned\"]\r\n\r\n1. e4 {book} e5 {Black's\r\nengine "
      "crashed} 1-0\r\n\r\n[Termination \"normal\"]\n\n1. d4 {a later game} *\n");
  EXPECT_EQ(crashed.result, GameResult::WHITE_WIN);
  EXPECT_EQ(crashed.termination, "abandoned");
  // The comment is broken over two lines by \r\n in the text; the break comes back as one blank.
  EXPECT_EQ(crashed.reason, "Black's engine crashed");
  // The names are given as White, then Black. The reason speaks of Black's engine, so the note
  // picks B.
  EXPECT_EQ(crashed.EngineNote("A", "B"), "Engine failure: B (black): Black's engine crashed");
  EXPECT_EQ(FinishedGame::FromText("[Termination \"normal\"]\n\n1. e4 {x} 1-0\n").EngineNote("A", "B"), "");

  // Each end line is checked against the same game, whose result is 1-0. An empty text in the
  // second field means that there is nothing to tell: the two agree, or the line holds no result
  // to compare.
  const struct {
    const char* endLine;
    const char* said;
  } lines[] = {
      {"GameEnds(1-0, White mates)", ""},
      {"GameEnds(0-1, Black mates)", "The board ended the game 0-1, its game file says 1-0; the game file counts."},
      {"GameEnds(*, Not played: no such opening)",
       "The board ended the game *, its game file says 1-0; the game file counts."},
      // No whole result: a line cut short, the panic line, another board's line.
      {"GameEnds(0-", ""},
      {"gameends ", ""},
      {"GameEnds 1 \"done\"", ""},
      {"GameEnds(maybe, x)", ""},
      {"", ""},
  };
  for (const auto& line : lines) EXPECT_EQ(crashed.CheckAgainstEndLine(line.endLine), line.said) << line.endLine;
  // The moves end in *, yet the message says that the game file has no result: the tag alone is
  // looked at, not the mark behind the moves.
  EXPECT_EQ(FinishedGame::FromText("1. e4 *\n").CheckAgainstEndLine("GameEnds(1-0, x)"),
            "The board ended the game 1-0, its game file says no result; the game file counts.");
}

// Starts each test with game 1 spooled and no game file written, so a test decides by itself what
// the board left behind.
class CollectTest : public RunningFixture {
 protected:
  void SetUp() override {
    RunningFixture::SetUp();
    AddPlayer("Alpha", "win");
    AddPlayer("Beta", "draw");
    // Player 1 is White and player 2 Black, in round 3, subround 2. The tests see this again as
    // Round "3.2" when the tourney has two subrounds, and as "3" when SubRounds is left alone.
    tourney_->AddGame(1, 2, 3, 2);
    Spooler::SpoolGame(*tourney_, 1, context_);
  }

  // The tags stand in an unusual order, Black before White and the ratings in between, so that a
  // comparison of the whole text shows each tag replaced in its own place and the others passed
  // through untouched.
  static constexpr const char* kGame =
      "[Event \"Board match\"]\n[Site \"here\"]\n[Round \"-\"]\n[Black \"b\"]\n[WhiteElo \"2100\"]\n"
      "[White \"a\"]\n[BlackElo \"2000\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n";
};

// Event, Round, Black and White take the tourney's values, while Site, the ratings and Result stay
// as the board wrote them. The Number tag is new and goes in right before White, wherever White
// stands.
TEST_F(CollectTest, AppendsTheGameWithTheTourneysTagsAndDeletesItsFile) {
  WriteFile(tourney_->PgnFile, "[Event \"earlier\"]\n\n1. d4 *\n\n");
  WriteFile(GameNumber(1).PgnFile, kGame);
  tourney_->SubRounds = 2;
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));

  EXPECT_EQ(ReadFile(tourney_->PgnFile),
            "[Event \"earlier\"]\n\n1. d4 *\n\n"
            "[Event \"Test Cup\"]\n[Site \"here\"]\n[Round \"3.2\"]\n[Black \"Beta\"]\n"
            "[WhiteElo \"2100\"]\n[Number \"1\"]\n[White \"Alpha\"]\n[BlackElo \"2000\"]\n"
            "[Result \"1-0\"]\n\n1. e4 e5 1-0\n");
  const Game& game = GameNumber(1);
  EXPECT_EQ(game.Status, GameStatus::READY);
  EXPECT_EQ(game.Result, GameResult::WHITE_WIN);
  // The name is emptied together with the deletion, so the game no longer points at a file that is
  // gone.
  EXPECT_TRUE(game.PgnFile.empty());
  EXPECT_FALSE(FileExists(Path("g1.PGN")));
  const std::string stars(54, '*');
  EXPECT_NE(Messages().find("\n" + stars + "\nGame 1: Alpha - Beta : 1 - 0\n" + stars + "\n> "), std::string::npos);
}

// Collection reads the game's file once, and works as well from a game read
// beforehand: it needs no file at all.
TEST_F(CollectTest, TheGameFileIsReadOnceAndTheValueIsEnough) {
  WriteFile(GameNumber(1).PgnFile, kGame);
  // Made after the game file is written, so that the opening done by WriteFile is not counted.
  OpenCount opens(dir_);
  // Without a working watch the count below would say nothing about the collector, so the test
  // stops here.
  ASSERT_TRUE(opens.Watching());
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(opens.Of("g1.PGN"), 1);
  const std::string once = ReadFile(tourney_->PgnFile);

  tourney_->AddGame(1, 2, 3, 2);
  Spooler::SpoolGame(*tourney_, 2, context_);
  // Makes sure that the text given to Collect further down is the only source of game 2's moves.
  ASSERT_FALSE(FileExists(GameNumber(2).PgnFile));
  ResultCollector::Options options;
  // Contradicts the 1-0 of kGame on purpose: the result stays a white win, and the difference is
  // only told in the banner.
  options.endLine = "GameEnds(0-1, Black mates)";
  const ResultCollector::Collection collection =
      ResultCollector::Collect(*tourney_, 2, FinishedGame::FromText(kGame), context_, options);
  EXPECT_TRUE(collection.collected);
  EXPECT_EQ(GameNumber(2).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(2).Result, GameResult::WHITE_WIN);
  const std::string both = ReadFile(tourney_->PgnFile);
  // The first game's bytes must be unchanged in front; the rest, cut off at the old length, is
  // searched for game 2's tags.
  EXPECT_EQ(both.substr(0, once.size()), once);
  EXPECT_EQ(CountOf(both.substr(once.size()), "[Number \"2\"]\n[White \"Alpha\"]"), 1u) << both;
  EXPECT_NE(Messages().find("Game 2: Alpha - Beta : 1 - 0\n"
                            "The board ended the game 0-1, its game file says 1-0; the game file counts.\n"),
            std::string::npos)
      << Messages();
}

// The copy must match to the byte: the 600-character line stays in one piece and no line break is
// added at the end. There is no White tag in this text, so no Number tag goes in either.
TEST_F(CollectTest, RoundWithoutSubroundAndLongLinesAndNoFinalLineBreak) {
  const std::string longMoves(600, 'x');
  WriteFile(GameNumber(1).PgnFile, "[Round \"?\"]\n[Result \"0-1\"]\n" + longMoves + " 0-1");
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(tourney_->PgnFile), "[Round \"3\"]\n[Result \"0-1\"]\n" + longMoves + " 0-1");
  EXPECT_EQ(GameNumber(1).Result, GameResult::BLACK_WIN);
}

// Covers two ways to fail, a spooled game without a file and a number the tourney does not have.
// Both return false before anything is touched, so the tourney PGN file is not even created.
TEST_F(CollectTest, MissingGameFileChangesNothing) {
  int standingsChanged = 0;
  context_.standingsChanged = [&](Tourney&) { ++standingsChanged; };
  EXPECT_FALSE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_FALSE(ResultCollector::CollectResult(*tourney_, 42, context_));
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  EXPECT_FALSE(FileExists(tourney_->PgnFile));
  EXPECT_EQ(standingsChanged, 0);
}

TEST_F(CollectTest, ACollectedResultTellsThatTheStandingsChanged) {
  std::vector<GameStatus> seen;
  // Notes the status at the moment of the call. One READY entry proves both that the call came
  // once and that the game had been brought up to date before it.
  context_.standingsChanged = [&](Tourney& tourney) { seen.push_back(tourney.FindGame(1)->Status); };
  WriteFile(GameNumber(1).PgnFile, kGame);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(seen, std::vector<GameStatus>{GameStatus::READY});
}

TEST_F(CollectTest, UnwritableTourneyFileKeepsTheGamesOwnFile) {
  // The directory does not exist, so the file can't be opened at all. Unlike a disk without room,
  // this still counts as collected: the game gets its result, and only its own file and the name
  // of it are kept for the moves' sake.
  tourney_->PgnFile = Path("no-such-dir/tourney.pgn");
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_NE(Messages().find("Error copying pgn-file!\n"), std::string::npos);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  EXPECT_EQ(ReadFile(own), kGame) << "the moves must survive a failed copy";
  EXPECT_EQ(GameNumber(1).PgnFile, own);
}

TEST_F(CollectTest, TagsFarIntoALongLineAreCopiedAsTheyAre) {
  // The first White tag starts at column 254 of its line and must come through as plain text. The
  // second one starts a line, so it alone is replaced and gets the Number tag in front.
  const std::string forged = std::string(254, ' ') + "[White \"me\"]\n";
  WriteFile(GameNumber(1).PgnFile, forged + "[White \"a\"]\n\n*\n");
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(tourney_->PgnFile), forged + "[Number \"1\"]\n[White \"Alpha\"]\n\n*\n");
}

TEST_F(CollectTest, TagValuesAreEscaped) {
  tourney_->Name = "Cup \"A\" \\ B";
  GameNumber(1).WhiteName = "Al\"pha\\";
  GameNumber(1).BlackName = "\\Beta\"";
  WriteFile(GameNumber(1).PgnFile, "[Event \"x\"]\n[White \"a\"]\n[Black \"b\"]\n\n*\n");
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(tourney_->PgnFile),
            "[Event \"Cup \\\"A\\\" \\\\ B\"]\n[Number \"1\"]\n[White \"Al\\\"pha\\\\\"]\n"
            "[Black \"\\\\Beta\\\"\"]\n\n*\n");
}

// Control characters of a name reach neither the PGN file nor the console raw.
TEST_F(CollectTest, ControlCharactersInNamesAreShownEscaped) {
  tourney_->Name = "Cup\x1B]0;HACKED\x07";
  GameNumber(1).WhiteName = "Al\x1B[2Jpha";
  WriteFile(GameNumber(1).PgnFile, "[Event \"x\"]\n[White \"a\"]\n[Result \"1-0\"]\n\n1-0\n");
  // Standard output is captured around the collection alone, since the console shows the names by
  // another way than the PGN file.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  const std::string shown = testing::internal::GetCapturedStdout();
  const std::string pgn = ReadFile(tourney_->PgnFile);
  // Two steps show here. The control character 1B first becomes the four characters \x1B, and the
  // escaping of tag values then doubles the backslash. The console text has only the first step,
  // hence its single backslash.
  EXPECT_EQ(pgn.substr(0, pgn.find("[Result")),
            "[Event \"Cup\\\\x1B]0;HACKED\\\\x07\"]\n[Number \"1\"]\n[White \"Al\\\\x1B[2Jpha\"]\n");
  EXPECT_EQ(shown.find('\x1B'), std::string::npos) << shown;
  EXPECT_NE(shown.find("Al\\x1B[2Jpha"), std::string::npos) << shown;
}

// A copy that breaks off in the middle must be undone, or the next game would be appended to half
// a game. The result still counts and the game's own file is kept.
TEST_F(CollectTest, FullDiskLeavesNoHalfGameAndSaysWhy) {
  const std::string earlier = "[Event \"earlier\"]\n\n" + std::string(64 * 1024, 'm') + "\n\n";
  WriteFile(tourney_->PgnFile, earlier);
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  {
    // Forty bytes hold the Event line (19), the Site line (14) and the first 7 characters of the
    // Round line, so the write stops inside a tag. The limit ends with the block, before the
    // second collection.
    FileSizeLimit limit(earlier.size() + 40);  // room for a part of the game only
    ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  }
  EXPECT_EQ(ReadFile(tourney_->PgnFile), earlier) << "the file is cut back to its old length";
  EXPECT_EQ(ReadFile(own), kGame);
  EXPECT_NE(Messages().find("Error copying pgn-file!\nGame 1: can't append to '" + tourney_->PgnFile +
                            "': File too large; the game is kept in '" + own + "'.\n"),
            std::string::npos)
      << Messages();

  // The next collection appends the whole game right after the earlier one.
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  // The new Event line with its line break has 19 characters and [Site has 5, which makes the 24
  // compared. They start exactly at the old length, so nothing of the failed try lies between.
  EXPECT_EQ(ReadFile(tourney_->PgnFile).substr(earlier.size(), 24), "[Event \"Test Cup\"]\n[Site");
  EXPECT_FALSE(FileExists(own));
}

TEST_F(CollectTest, AGameCollectedAgainAfterAKillIsNotAppendedTwice) {
  // The tourney file still says SPOOLED: the program was killed after the
  // append and before the save, so the same game file is collected again.
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  const std::string once = ReadFile(tourney_->PgnFile);
  // Puts the status, the file name and the file back to what they were before the first
  // collection, while the tourney PGN file keeps the game. That is the state a kill leaves behind.
  GameNumber(1).Status = GameStatus::SPOOLED;
  GameNumber(1).PgnFile = own;
  WriteFile(own, kGame);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(tourney_->PgnFile), once);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(1).Result, GameResult::WHITE_WIN);
  // The file may go although nothing was appended this time, as its moves are in the tourney file
  // from the first run.
  EXPECT_FALSE(FileExists(own));
  EXPECT_NE(Messages().find("Game 1 is in '" + tourney_->PgnFile + "' already; it is not appended again.\n"),
            std::string::npos);

  // A replayed game has other moves: it is a game of its own.
  GameNumber(1).Status = GameStatus::SPOOLED;
  GameNumber(1).PgnFile = own;
  WriteFile(own, "[Event \"x\"]\n[White \"a\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n");
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  // Both copies carry Number "1", so the number alone does not make a game a repeated one; the
  // moves have to be the same too.
  EXPECT_EQ(CountOf(ReadFile(tourney_->PgnFile), "[Number \"1\"]"), 2u);
}

TEST_F(CollectTest, AGameFileCutShortIsNotAppended) {
  WriteFile(tourney_->PgnFile, "[Event \"earlier\"]\n\n1. d4 *\n\n");
  const std::string own = GameNumber(1).PgnFile;
  // Ends inside a move, with no result behind the moves. That is what counts as cut short; a
  // missing line break after a written result, as in the test with the long moves, does not.
  const std::string cut = "[Event \"x\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf";
  WriteFile(own, cut);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(tourney_->PgnFile), "[Event \"earlier\"]\n\n1. d4 *\n\n");
  EXPECT_EQ(ReadFile(own), cut);
  EXPECT_NE(Messages().find("Game 1: the game's file '" + own + "' ends before the game's result"), std::string::npos)
      << Messages();
}

TEST_F(CollectTest, NoRoomForTheTourneyPgnFileLeavesTheGameSpooled) {
  tourney_->PgnFile = "/dev/full";  // every write fails with ENOSPC
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  const ResultCollector::Collection collection = ResultCollector::Collect(*tourney_, 1, context_);
  EXPECT_FALSE(collection.collected);
  // The directory is named with its slash at the end, and it is filled in although the game was
  // not collected, so a caller can tell where room is lacking.
  EXPECT_EQ(collection.noRoomDir, "/dev/");
  EXPECT_NE(collection.reason.find("No space left on device"), std::string::npos) << collection.reason;
  // Status, name and file are all as before, so the same game can be collected once there is room.
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  EXPECT_EQ(GameNumber(1).PgnFile, own);
  EXPECT_EQ(ReadFile(own), kGame);
  EXPECT_EQ(Messages().find("Error copying"), std::string::npos);
}

TEST_F(CollectTest, WithAutoSaveTheGamesFileGoesOnlyOnceTheTourneyIsSaved) {
  // With AutoSave on, the deletion is put off. If the program ended between the two, the saved
  // tourney would still say SPOOLED, and without the game file the game would be played again.
  settings_.AutoSave = true;
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_TRUE(FileExists(own)) << "a kill now must not make the game look unplayed";
  ASSERT_TRUE(tourney_->Save(Path("t.ini")));
  EXPECT_FALSE(FileExists(own));
  EXPECT_TRUE(GameNumber(1).PgnFile.empty());
}

// The files waiting for a save belong to the context that collected them,
// not to the process.
TEST_F(CollectTest, FilesWaitingForASaveAreTheContexts) {
  settings_.AutoSave = true;
  const std::string own = GameNumber(1).PgnFile;
  WriteFile(own, kGame);
  // Shares the settings and the opening plan with the fixture's context, so the list of collected
  // files is what the two differ in.
  running::RunningContext other(Output::Instance(), settings_, openingPlan_);
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, other));
  EXPECT_EQ(other.collectedFiles->Count(), 1u);
  // This context collected nothing, so its list names no file and the game's file has to stay. The
  // same call with the other context deletes it and empties that list.
  ResultCollector::DropCollectedFiles(*tourney_, context_);
  EXPECT_TRUE(FileExists(own));
  ResultCollector::DropCollectedFiles(*tourney_, other);
  EXPECT_FALSE(FileExists(own));
  EXPECT_EQ(other.collectedFiles->Count(), 0u);
}

// Deletion goes by the name and not by what the game's PgnFile field says. A foreign name is
// copied from and then forgotten, and another game's name is left on disk when the game is
// removed.
TEST_F(CollectTest, OnlyTheFileTheProgramNamedForTheGameIsDeleted) {
  // A tourney file may name any file as a game's file: it is copied, never deleted.
  const std::string precious = Path("precious.pgn");
  WriteFile(precious, kGame);
  GameNumber(1).PgnFile = precious;
  ASSERT_TRUE(ResultCollector::CollectResult(*tourney_, 1, context_));
  EXPECT_EQ(ReadFile(precious), kGame);
  EXPECT_TRUE(GameNumber(1).PgnFile.empty());
  EXPECT_NE(ReadFile(tourney_->PgnFile).find("[White \"Alpha\"]"), std::string::npos);

  tourney_->AddGame(2, 1, 4, 1);
  GameNumber(2).PgnFile = Path("g1.PGN");  // the name of another game
  WriteFile(Path("g1.PGN"), kGame);
  EXPECT_TRUE(tourney_->RemoveGame(2));
  EXPECT_TRUE(FileExists(Path("g1.PGN")));
}

TEST_F(CollectTest, CommandsLeaveTheGameBeingPlayedAndItsFileAlone) {
  tourney_->AddGame(2, 1, 4, 1);
  Spooler::SpoolGame(*tourney_, 2, context_);
  Game& playing = GameNumber(1);
  // Marks game 1 as the one being played, which is what the commands below look at; its status is
  // SPOOLED, the same as that of a game still waiting.
  tourney_->CurrentGame = &playing;
  // A copy, so that the checks after RemoveGame do not need the game any more.
  const std::string file = playing.PgnFile;
  WriteFile(file, kGame);  // the board has just written it
  const uint32_t order = playing.SpoolOrder;
  const std::string before = Messages();

  tourney_->Type = TourneyType::GAUNTLET;
  EXPECT_FALSE(Spooler::SpoolGame(*tourney_, 1, context_));
  // Round 3 is the round of game 1; game 2 is in round 4.
  Spooler::SpoolRound(*tourney_, 3, context_);
  SpoolMaintenance::ReSpool(*tourney_, context_);
  SpoolMaintenance::UnSpool(*tourney_, context_);
  tourney_->ForfeitPlayer(2);
  EXPECT_EQ(playing.Status, GameStatus::SPOOLED);
  EXPECT_EQ(playing.SpoolOrder, order);
  EXPECT_EQ(playing.PgnFile, file);
  EXPECT_EQ(ReadFile(file), kGame);
  EXPECT_EQ(GameNumber(2).Status, GameStatus::READY) << "other games are changed as asked";
  const std::string said = Messages().substr(before.size());
  const std::string leftAlone = "Game 1 Alpha - Beta is being played; it is left as it is.\n";
  size_t count = 0;
  for (size_t at = said.find(leftAlone); at != std::string::npos; at = said.find(leftAlone, at + 1)) ++count;
  // One line each from SpoolGame, SpoolRound, ReSpool, UnSpool and ForfeitPlayer. Only the text
  // that came after the earlier messages is searched.
  EXPECT_EQ(count, 5u) << said;

  tourney_->RemoveGame(1);
  EXPECT_EQ(ReadFile(file), kGame);
  EXPECT_NE(Messages().find("Game 1 Alpha - Beta is being played; its game file is kept.\n"), std::string::npos);
}

TEST_F(CollectTest, GetAllResultsLeavesTheGameBeingPlayed) {
  tourney_->AddGame(2, 1, 4, 1);
  Spooler::SpoolGame(*tourney_, 2, context_);
  WriteFile(GameNumber(1).PgnFile, kGame);
  WriteFile(GameNumber(2).PgnFile, kGame);
  // Both games have a complete file, so being the current game is the only reason for game 2 to be
  // skipped. It stays open, and with it the tourney's state.
  tourney_->CurrentGame = &GameNumber(2);
  SpoolMaintenance::GetAllResults(*tourney_, context_);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(2).Status, GameStatus::SPOOLED) << "its file may be half written";
  EXPECT_EQ(tourney_->State, TourneyState::GAMES_TO_PLAY);
}

TEST_F(CollectTest, UnSpoolReplayAndReSpool) {
  tourney_->AddGame(2, 1, 4, 1);
  tourney_->AddGame(1, 2, 5, 1);
  Spooler::SpoolGame(*tourney_, 2, context_);
  Spooler::SpoolGame(*tourney_, 3, context_);
  // A finished game file is lying there when ReSpool runs, so game 1 is collected and not put back
  // into the queue.
  WriteFile(GameNumber(1).PgnFile, "[Result \"*\"]\n");  // finished, unfinished result

  SpoolMaintenance::ReSpool(*tourney_, context_);
  EXPECT_EQ(GameNumber(1).Status, GameStatus::READY);
  EXPECT_EQ(GameNumber(1).Result, GameResult::UNFINISHED);
  EXPECT_LT(GameNumber(2).SpoolOrder, GameNumber(3).SpoolOrder);
  // Games 1 to 3 were spooled one after the other. Both respooled games get new numbers behind
  // those and keep their order among themselves.
  EXPECT_GT(GameNumber(2).SpoolOrder, 2u) << "respooled games go to the end of the queue";

  SpoolMaintenance::UnSpool(*tourney_, context_);
  for (int number : {2, 3}) EXPECT_EQ(GameNumber(number).Status, GameStatus::NOTHING_DONE);
  EXPECT_TRUE(GameNumber(3).PgnFile.empty());
  EXPECT_NE(Messages().find("Game 3 Alpha - Beta unspooled.\n"), std::string::npos);

  // Takes up game 1, which ended without a decision, and leaves the unspooled game 2 alone. The
  // second call finds no such game, since game 1 is spooled by then, and returns false.
  EXPECT_TRUE(SpoolMaintenance::Replay(*tourney_, context_));
  EXPECT_EQ(GameNumber(1).Status, GameStatus::SPOOLED);
  EXPECT_EQ(GameNumber(2).Status, GameStatus::NOTHING_DONE);
  EXPECT_FALSE(SpoolMaintenance::Replay(*tourney_, context_));
}

}  // namespace
