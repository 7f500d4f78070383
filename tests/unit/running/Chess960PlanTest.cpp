// Chess960 on the spooled command line: the variant for the board, and
// without an opening file one of the 960 start positions for each pair.
#include <set>

#include "RunningFixture.h"
#include "board/Position.h"
#include "running/OpeningPlan.h"
#include "running/Spooler.h"

using namespace settings;
using namespace tourney;
using namespace running;

namespace {

// Spools games with the Chess960 variant and no opening file, unless a test sets otherwise, and
// puts the three saved settings back before the base fixture is torn down.
class Chess960PlanTest : public RunningFixture {
 protected:
  void SetUp() override {
    RunningFixture::SetUp();
    Settings& s = settings_;
    saved_ = {s.Variant, s.OpeningFile, s.OpeningSeed};
    s.Variant = "fischerandom";
    s.OpeningFile.clear();
  }
  void TearDown() override {
    Settings& s = settings_;
    s.Variant = saved_.variant;
    s.OpeningFile = saved_.file;
    s.OpeningSeed = saved_.seed;
    RunningFixture::TearDown();
  }

  // The /fen of every game, by game number, after spooling them all.
  std::vector<std::string> SpooledFens() {
    // EXPECT, not ASSERT: a fatal assertion returns without a value, so it does not compile in a
    // function that returns one.
    EXPECT_TRUE(Spooler::SpoolAll(*tourney_, context_));
    std::vector<std::string> fens;
    for (const auto& game : tourney_->Games) {
      EXPECT_NE(game->CmdLine().find("/variant fischerandom "), std::string::npos) << game->CmdLine();
      const size_t start = game->CmdLine().find("/fen='");
      // The marker is 6 characters long, so the position starts at start + 6 and runs to the next
      // quote. A game without the option adds an empty string, which keeps the indexes in step
      // with the games.
      fens.push_back(start == std::string::npos
                         ? ""
                         : game->CmdLine().substr(start + 6, game->CmdLine().find('\'', start + 6) - start - 6));
    }
    return fens;
  }

  struct {
    std::string variant, file;
    int seed;
  } saved_;
};

TEST_F(Chess960PlanTest, EachPairTakesTheNextStartPositionOfTheSeededShuffle) {
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  tourney_->Type = TourneyType::ROUND_ROBIN;
  tourney_->SubRounds = 6;
  tourney_->CreateRRGames();
  ASSERT_EQ(tourney_->Games.size(), 6u);
  settings_.OpeningSeed = 7;

  const std::vector<std::string> fens = SpooledFens();
  // The expected positions come from the order for seed 7: pair 1, games 2 and 3 of the list, must
  // take the start numbered order[1].
  const std::vector<size_t> order = OpeningPlan::Order(960, true, 7);
  for (size_t pair = 0; pair < 3; ++pair) {
    const std::string expected = board::Position::Chess960Start(static_cast<int>(order[pair])).Fen();
    EXPECT_EQ(fens[2 * pair], expected) << "pair " << pair;
    EXPECT_EQ(fens[2 * pair + 1], expected) << "both games of a pair, one with each colour";
  }
  EXPECT_EQ(std::set<std::string>(fens.begin(), fens.end()).size(), 3u);
  EXPECT_NE(OpeningPlan::Order(960, true, 8)[0], order[0]) << "another seed, another order";
}

TEST_F(Chess960PlanTest, StandardChessSpoolsAsBefore) {
  settings_.Variant = "standard";
  EXPECT_EQ(Spooler::SettingsOptions(settings_).find("variant"), std::string::npos);
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  tourney_->Type = TourneyType::ROUND_ROBIN;
  tourney_->SubRounds = 2;
  tourney_->CreateRRGames();
  ASSERT_TRUE(Spooler::SpoolAll(*tourney_, context_));
  for (const auto& game : tourney_->Games) {
    // The fixture has cleared the opening file, so this shows that standard chess gets no start
    // position of its own either.
    EXPECT_EQ(game->CmdLine().find("/fen"), std::string::npos) << game->CmdLine();
    EXPECT_EQ(game->CmdLine().find("/variant"), std::string::npos) << game->CmdLine();
  }
}

TEST_F(Chess960PlanTest, AnOpeningFileOfChess960PositionsIsReadWithTheirCastlingFields) {
  // Shredder-FEN and X-FEN castling fields; read as standard chess the first
  // would lose its rights and the second be refused.
  WriteFile(Path("frc.epd"),
            "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9\n"
            "1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/PP1NPPPP/1R2KBRQ w KQkq - 0 1\n");
  settings_.OpeningFile = Path("frc.epd");
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  tourney_->Type = TourneyType::ROUND_ROBIN;
  tourney_->SubRounds = 4;
  tourney_->CreateRRGames();
  const std::vector<std::string> fens = SpooledFens();
  ASSERT_EQ(fens.size(), 4u);
  // The king stands on g1 between rooks on f1 and h1, so H is the king's side and F the queen's:
  // HFhf comes out as KQkq, and the counters 2 9 are kept.
  EXPECT_EQ(fens[0], "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 2 9");
  // Four games make two pairs, so the second line of the file first appears at index 2; its field
  // is KQkq already and stays as it is.
  EXPECT_EQ(fens[2], "1r2kbrq/3p1ppp/p3pn2/1p6/3P4/1P1N4/PP1NPPPP/1R2KBRQ w KQkq - 0 1");
  EXPECT_NE(Messages().find("2 openings"), std::string::npos) << Messages();
}

}  // namespace
