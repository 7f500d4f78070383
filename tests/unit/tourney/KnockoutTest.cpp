// The knockout bracket: seeding, byes, tie-break pairs and advancement, all
// read back from the games.
#include "TourneyFixture.h"

#include "tourney/Knockout.h"

#include <functional>
#include <utility>

using namespace tourney;

namespace {

TEST(KnockoutShapeTest, SizesRoundsAndSlots) {
  struct Case {
    int32_t players;
    int32_t size;
    int32_t rounds;
  };
  for (const Case& c : {Case{2, 2, 1}, Case{3, 4, 2}, Case{4, 4, 2}, Case{5, 8, 3}, Case{8, 8, 3}, Case{9, 16, 4}}) {
    EXPECT_EQ(Knockout::BracketSize(c.players), c.size) << c.players;
    EXPECT_EQ(Knockout::RoundCount(c.players), c.rounds) << c.players;
  }
  EXPECT_EQ(Knockout::SlotOrder(2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Knockout::SlotOrder(4), (std::vector<int32_t>{1, 4, 2, 3}));
  EXPECT_EQ(Knockout::SlotOrder(8), (std::vector<int32_t>{1, 8, 4, 5, 2, 7, 3, 6}));
}

class KnockoutTest : public TourneyFixture {
 protected:
  void SetUp() override {
    tourney.Type = TourneyType::KNOCKOUT;
    tourney.SubRounds = 2;
  }

  Knockout::Step Advance() {
    Knockout::Step step{};
    Printed([&] { step = Knockout::Advance(tourney, output); });
    return step;
  }

  // Finishes every open game with what `result` says for it.
  void FinishOpen(const std::function<GameResult(const Game&)>& result) {
    for (const auto& game : tourney.Games)
      if (game->Status != GameStatus::READY) game->Finish(result(*game));
  }

  // A result by which `winner` wins the game.
  static GameResult WonBy(const Game& game, int32_t winner) {
    return game.WhiteNumber == winner ? GameResult::WHITE_WIN : GameResult::BLACK_WIN;
  }

  // The matches of a round as (first, second) pairs.
  std::vector<std::pair<int32_t, int32_t>> Matches(int32_t round) const {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const KnockoutRound& known : Knockout::ReadBracket(tourney))
      if (known.round == round)
        for (const KnockoutMatch& match : known.matches) pairs.emplace_back(match.first, match.second);
    return pairs;
  }
};

// The top seeds face the empty slots; the seeds follow the rating, then the
// order the players were added.
TEST_F(KnockoutTest, FirstRoundSeedsAndByes) {
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    std::vector<int32_t> ratings;
    Pairs matches;
  };
  const std::vector<Case> cases{
      {{0, 0}, {{1, 2}}},
      {{0, 0, 0}, {{1, 0}, {2, 3}}},
      {{0, 0, 0, 0}, {{1, 4}, {2, 3}}},
      {{0, 0, 0, 0, 0}, {{1, 0}, {4, 5}, {2, 0}, {3, 0}}},
      {{0, 0, 0, 0, 2800}, {{5, 0}, {3, 4}, {1, 0}, {2, 0}}},
      {{2000, 2100, 2200, 2300, 2400, 2500}, {{6, 0}, {3, 2}, {5, 0}, {4, 1}}},
  };
  for (const Case& c : cases) {
    tourney.RemoveAllGames();
    tourney.Players.clear();
    AddPlayers(static_cast<int>(c.ratings.size()));
    for (size_t i = 0; i < c.ratings.size(); ++i) tourney.Players[i]->Rating = c.ratings[i];
    ASSERT_EQ(Advance(), Knockout::Step::Created);
    EXPECT_EQ(Matches(1), c.matches) << c.ratings.size() << " players";
    EXPECT_EQ(tourney.Rounds, Knockout::RoundCount(static_cast<int32_t>(c.ratings.size())));
    // A bye is two won games against nobody, finished at once, as in swiss.
    for (const auto& game : tourney.Games) {
      if (game->BlackNumber != 0) continue;
      EXPECT_EQ(game->Status, GameStatus::READY);
      EXPECT_EQ(game->Result, GameResult::WHITE_WIN);
    }
  }
}

TEST_F(KnockoutTest, TooFewPlayersCreateNothing) {
  AddPlayers(1);
  EXPECT_EQ(Advance(), Knockout::Step::TooFewPlayers);
  EXPECT_TRUE(tourney.Games.empty());
}

// A level match gets a colour-reversed pair of tie-break games, again while
// it stays level; the next round waits for every match of the round.
TEST_F(KnockoutTest, TieBreakPairsThenNextRound) {
  AddPlayers(4);
  ASSERT_EQ(Advance(), Knockout::Step::Created);
  ASSERT_EQ(tourney.Games.size(), 4u);
  // 1 - 4: each wins with white; 2 - 3: 3 wins both.
  FinishOpen([](const Game& game) {
    if (game.WhiteNumber == 1 || game.WhiteNumber == 4) return GameResult::WHITE_WIN;
    return WonBy(game, 3);
  });
  ASSERT_EQ(Advance(), Knockout::Step::Created);
  ASSERT_EQ(tourney.Games.size(), 6u);
  EXPECT_EQ(tourney.Games[4]->WhiteNumber, 1);
  EXPECT_EQ(tourney.Games[4]->SubRound, 3);
  EXPECT_EQ(tourney.Games[5]->WhiteNumber, 4);
  EXPECT_EQ(tourney.Games[5]->SubRound, 4);
  EXPECT_EQ(tourney.Games[5]->Round, 1);
  EXPECT_EQ(Advance(), Knockout::Step::Waiting);

  // Two draws: still level, another pair.
  FinishOpen([](const Game&) { return GameResult::DRAW; });
  ASSERT_EQ(Advance(), Knockout::Step::Created);
  ASSERT_EQ(tourney.Games.size(), 8u);
  FinishOpen([](const Game& game) { return WonBy(game, 4); });
  tourney.UpdateState();
  EXPECT_EQ(tourney.State, TourneyState::GAMES_TO_PLAY);

  ASSERT_EQ(Advance(), Knockout::Step::Created);
  EXPECT_EQ(Matches(2), (std::vector<std::pair<int32_t, int32_t>>{{4, 3}}));
  EXPECT_EQ(tourney.CurrentRound, 2);
  const auto round1 = Knockout::ReadBracket(tourney).front().matches;
  EXPECT_EQ(round1[0].winner, 4);
  EXPECT_EQ(round1[0].games, 6);
  EXPECT_EQ(round1[0].secondPoints, 4 * 4);
  EXPECT_EQ(round1[1].winner, 3);

  FinishOpen([](const Game& game) { return game.WhiteNumber == 3 ? GameResult::WHITE_WIN : GameResult::DRAW; });
  EXPECT_EQ(Advance(), Knockout::Step::Finished);
  EXPECT_EQ(Knockout::Champion(Knockout::ReadBracket(tourney)), 3);
  tourney.UpdateState();
  EXPECT_EQ(tourney.State, TourneyState::COMPLETE);
  // Ranks by how far each came: the champion, the finalist, then the two
  // out in round 1.
  tourney.RecalculateScores();
  EXPECT_EQ(tourney.FindByNumber(3)->Rank, 1);
  EXPECT_EQ(tourney.FindByNumber(4)->Rank, 2);
  EXPECT_EQ(tourney.FindByNumber(1)->Rank, 3);
  EXPECT_EQ(tourney.FindByNumber(2)->Rank, 3);
}

// An unknown result leaves the match open: no tie-break, no next round.
TEST_F(KnockoutTest, UnresolvedResultKeepsTheMatchOpen) {
  AddPlayers(2);
  Advance();
  FinishOpen([](const Game& game) { return game.SubRound == 1 ? GameResult::WHITE_WIN : GameResult::UNKNOWN; });
  EXPECT_EQ(Advance(), Knockout::Step::Waiting);
  EXPECT_EQ(tourney.Games.size(), 2u);
}

// The bracket lives in the games: a saved and loaded tourney goes on where
// it was, with the type number read back.
TEST_F(KnockoutTest, ResumesFromTheTourneyFile) {
  AddPlayers(5);
  Advance();
  FinishOpen([](const Game& game) { return WonBy(game, 5); });
  TempDir dir;
  ASSERT_TRUE(tourney.Save(dir.File("k.ini"), Tourney::SaveKind::Explicit));

  Tourney loaded("Loaded", output, settings);
  ASSERT_TRUE(loaded.Load(dir.File("k.ini")));
  EXPECT_EQ(loaded.Type, TourneyType::KNOCKOUT);
  Knockout::Step step{};
  Printed([&] { step = Knockout::Advance(loaded, output); });
  ASSERT_EQ(step, Knockout::Step::Created);
  const std::vector<KnockoutRound> bracket = Knockout::ReadBracket(loaded);
  std::vector<std::pair<int32_t, int32_t>> round2;
  for (const KnockoutMatch& match : bracket.back().matches) round2.emplace_back(match.first, match.second);
  EXPECT_EQ(round2, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 3}}));
}

}  // namespace

namespace {

TEST_F(KnockoutTest, TypeTakesK) {
  Printed([&] { EXPECT_TRUE(tourney.AssignVariable("Type", "s").Taken()); });
  Printed([&] { EXPECT_TRUE(tourney.AssignVariable("Type", "k").Taken()); });
  EXPECT_EQ(tourney.Type, TourneyType::KNOCKOUT);
  EXPECT_STREQ(TypeText(tourney.Type), "KNOCKOUT");
}

}  // namespace
