// AutoSave between whole saves: entries appended to the journal beside the
// tourney file, read back by Load after a kill, never read into a file saved
// since, and folded into the file by a whole save.
#include "TourneyFixture.h"

#include "tourney/TourneyJournal.h"

using namespace tourney;

class TourneyJournalTest : public TourneyFixture {
 protected:
  void SetUp() override {
    tourney.Type = TourneyType::ROUND_ROBIN;
    AddPlayers(2);
    tourney.SubRounds = 4;
    Printed([&] { tourney.CreateRRGames(); });
    for (auto& game : tourney.Games) game->Spool("g" + std::to_string(game->Number) + ".PGN", "board", 1);
    path = dir.File("t.ini");
    ASSERT_TRUE(tourney.Save(path));
    saved = dir.Read("t.ini");
  }

  // The tourney a restarted program loads from the files.
  std::unique_ptr<Tourney> Reloaded(std::string* printed = nullptr) {
    auto loaded = std::make_unique<Tourney>("Other", output, settings);
    std::string out = Printed([&] { EXPECT_TRUE(loaded->Load(path)); });
    if (printed != nullptr) *printed = out;
    return loaded;
  }

  void Finish(int32_t number, GameResult result) {
    tourney.FindGame(number)->Finish(result);
    ASSERT_TRUE(tourney.AutoSave());
  }

  TempDir dir;
  std::string path;
  std::string saved;
};

TEST_F(TourneyJournalTest, AutoSavesAppendToTheJournalAndLoadReadsThemBack) {
  Finish(1, GameResult::WHITE_WIN);
  tourney.CurrentRound = 3;
  Finish(3, GameResult::DRAW);
  EXPECT_EQ(dir.Read("t.ini"), saved) << "the tourney file is not rewritten";
  EXPECT_FALSE(dir.Read("t.ini.journal").empty());
  std::string printed;
  auto loaded = Reloaded(&printed);
  EXPECT_NE(printed.find("(2 automatic saves)"), std::string::npos) << printed;
  EXPECT_EQ(loaded->FindGame(1)->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(loaded->FindGame(3)->Status, GameStatus::READY);
  EXPECT_EQ(loaded->FindGame(3)->Result, GameResult::DRAW);
  EXPECT_EQ(loaded->FindGame(2)->Status, GameStatus::SPOOLED);
  EXPECT_EQ(loaded->CurrentRound, 3);
  // The loaded tourney goes on appending to the same journal.
  loaded->FindGame(2)->Finish(GameResult::BLACK_WIN);
  ASSERT_TRUE(loaded->AutoSave());
  EXPECT_EQ(Reloaded()->FindGame(2)->Result, GameResult::BLACK_WIN);
  EXPECT_EQ(Reloaded()->FindGame(1)->Result, GameResult::WHITE_WIN);
}

TEST_F(TourneyJournalTest, AnEntryCutShortIsLeftOutAndTheNextGoesAfterTheLastWholeOne) {
  Finish(1, GameResult::WHITE_WIN);
  Finish(2, GameResult::DRAW);
  const std::string journal = dir.Read("t.ini.journal");
  // A kill in the middle of the second entry.
  dir.Write("t.ini.journal", journal.substr(0, journal.size() - 30));
  auto loaded = Reloaded();
  EXPECT_EQ(loaded->FindGame(1)->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(loaded->FindGame(2)->Status, GameStatus::SPOOLED);
  loaded->FindGame(4)->Finish(GameResult::BLACK_WIN);
  ASSERT_TRUE(loaded->AutoSave());
  auto again = Reloaded();
  EXPECT_EQ(again->FindGame(1)->Result, GameResult::WHITE_WIN);
  EXPECT_EQ(again->FindGame(4)->Result, GameResult::BLACK_WIN);
}

TEST_F(TourneyJournalTest, AWholeSaveFoldsTheJournalAndAStaleOneIsNeverRead) {
  Finish(1, GameResult::WHITE_WIN);
  const std::string journal = dir.Read("t.ini.journal");
  tourney.FindGame(1)->Replay();
  ASSERT_TRUE(tourney.Save());
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.ini.journal")));
  // A journal left from before that save (a kill between the rename and the
  // removal) follows another text: it is not read.
  dir.Write("t.ini.journal", journal);
  EXPECT_EQ(Reloaded()->FindGame(1)->Status, GameStatus::NOTHING_DONE);
}

TEST_F(TourneyJournalTest, ChangesAnEntryCannotHoldMakeAWholeSave) {
  Finish(1, GameResult::WHITE_WIN);
  // A new player changes what the file holds beside the games.
  tourney::Player player;
  player.Name = "Late";
  Printed([&] { tourney.AddPlayerToTourney(player); });
  ASSERT_TRUE(tourney.AutoSave());
  EXPECT_NE(dir.Read("t.ini"), saved);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.ini.journal")));
  auto loaded = Reloaded();
  EXPECT_EQ(loaded->Players.size(), 3u);
  EXPECT_EQ(loaded->FindGame(1)->Result, GameResult::WHITE_WIN);
  // So does a game added.
  Finish(2, GameResult::DRAW);
  Printed([&] { tourney.AddGame(1, 2, 9, 1); });
  ASSERT_TRUE(tourney.AutoSave());
  EXPECT_EQ(Reloaded()->Games.size(), 5u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("t.ini.journal")));
}
