// The matching system: small fields whose pairing a person checks by hand,
// and whole random tourneys.
#include <gtest/gtest.h>
#include "platform/Output.h"

#include "SwissFixture.h"
#include "settings/Settings.h"
#include "tourney/SwissMatching.h"
#include "tourney/SwissPairer.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// A small swiss tourney of numbered players.
struct SmallTourney {
  explicit SmallTourney(int players) {
    tourney.Type = TourneyType::SWISS;
    for (int i = 1; i <= players; ++i) {
      Player player;
      player.Name = "P" + std::to_string(i);
      tourney.AddPlayerToTourney(player);
    }
  }
  void Play(int32_t white, int32_t black, GameResult result, int32_t round = 1) {
    tourney.AddGame(white, black, round, 1);
    tourney.Games.back()->Status = GameStatus::READY;
    tourney.Games.back()->Result = result;
  }
  // Pairs the round; (white, black) of its games, sorted, a bye as (player, 0).
  Pairs PairRound(int32_t round) {
    tourney.RecalculateScores();
    tourney.CurrentRound = round;
    testing::internal::CaptureStdout();
    const bool paired = SwissMatching(tourney, output).PairRound();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(paired);
    Pairs games;
    for (const auto& g : tourney.Games)
      if (g->Round == round) games.emplace_back(g->WhiteNumber, g->BlackNumber);
    std::sort(games.begin(), games.end());
    return games;
  }
  Output output;
  Tourney tourney{"Swiss", output, Settings::Instance()};
};

struct SmallField {
  const char* name;
  int players;
  std::function<void(SmallTourney&)> history;  // the games of the rounds before
  int32_t round;
  Pairs expected;  // (white, black), sorted; a bye is (player, 0)
};

// Scores after two rounds: 1 2, 2 1.5, 6 1, 3 4 5 0.5; 1 and 2 played white
// twice, 5 and 6 black twice.
void PlayLeadersWithTheSameWish(SmallTourney& t, int32_t rounds) {
  t.tourney.Rounds = rounds;
  t.Play(1, 4, GameResult::WHITE_WIN, 1);
  t.Play(2, 5, GameResult::WHITE_WIN, 1);
  t.Play(3, 6, GameResult::BLACK_WIN, 1);
  t.Play(1, 6, GameResult::WHITE_WIN, 2);
  t.Play(2, 3, GameResult::DRAW, 2);
  t.Play(4, 5, GameResult::DRAW, 2);
}

TEST(SwissMatching, SmallFieldsPairAsByHand) {
  const std::vector<SmallField> fields{
      // Top half against bottom half, colours alternating down the boards.
      {"even first round", 4, [](SmallTourney&) {}, 1, {{1, 3}, {4, 2}}},
      {"odd first round: the last player has the bye", 5, [](SmallTourney&) {}, 1, {{1, 3}, {4, 2}, {5, 0}}},
      // 2, 3 and the bye 5 lead; 4 is last and has had no bye. Of the two
      // ways to pair 2, 3, 5 and 1 (3-1 has been played) only 2-1 and 3-5
      // give everybody his colour (2 and 3 were black, 1 white, 5 none).
      {"no second bye",
       5,
       [](SmallTourney& t) {
         t.Play(1, 3, GameResult::BLACK_WIN);
         t.Play(4, 2, GameResult::BLACK_WIN);
         t.tourney.AddByeGames(5, 1);
       },
       2,
       {{2, 1}, {3, 5}, {4, 0}}},
      // Player 1 has met everybody but 4, and 4 everybody but 1; 2 (two
      // blacks) gets white against 3 (two whites).
      {"met all but one",
       4,
       [](SmallTourney& t) {
         t.Play(1, 2, GameResult::WHITE_WIN, 1);
         t.Play(3, 4, GameResult::WHITE_WIN, 1);
         t.Play(3, 1, GameResult::BLACK_WIN, 2);
         t.Play(4, 2, GameResult::DRAW, 2);
       },
       3,
       {{1, 4}, {2, 3}}},
      // 1 and 2 lead with two blacks each: both must have white, so they do
      // not meet. Of the pairings left, only 1-6, 2-3, 4-5 meets every wish.
      {"two leaders who both need white",
       6,
       [](SmallTourney& t) {
         t.Play(3, 1, GameResult::BLACK_WIN, 1);
         t.Play(4, 2, GameResult::BLACK_WIN, 1);
         t.Play(5, 6, GameResult::DRAW, 1);
         t.Play(5, 1, GameResult::BLACK_WIN, 2);
         t.Play(6, 2, GameResult::BLACK_WIN, 2);
         t.Play(3, 4, GameResult::DRAW, 2);
       },
       3,
       {{1, 6}, {2, 3}, {4, 5}}},
      // 1 (2/2) and 2 (1.5/2) both had white twice. Before the last round
      // they may not meet, so 1 drops 1.5 points to a player on 0.5 ...
      {"leaders with the same absolute wish",
       6,
       [](SmallTourney& t) { PlayLeadersWithTheSameWish(t, 10); },
       3,
       {{3, 4}, {5, 1}, {6, 2}}},
      // ... in the last round players above half the points may get a colour
      // against an absolute wish: the leaders meet, 1 keeps his black.
      {"last round: the leaders meet",
       6,
       [](SmallTourney& t) { PlayLeadersWithTheSameWish(t, 3); },
       3,
       {{2, 1}, {5, 3}, {6, 4}}},
  };
  for (const SmallField& field : fields) {
    SCOPED_TRACE(field.name);
    SmallTourney t(field.players);
    field.history(t);
    EXPECT_EQ(t.PairRound(field.round), field.expected);
  }
}

// Score groups of 1, 2, 2 and 1 players a point apart, nobody has met: three
// floats of a point each sum to the same 3 points as the top player meeting
// the last one (or as one float of 1 and one of 2 points), but each player
// meets his neighbouring group.
TEST(SwissMatching, FloatersGoToTheNeighbouringScoreGroup) {
  SmallTourney t(6);
  t.tourney.Rounds = 10;
  t.tourney.CurrentRound = 5;
  const std::vector<int32_t> points{16, 12, 12, 8, 8, 4};
  for (size_t i = 0; i < points.size(); ++i) t.tourney.Players[i]->Points = points[i];
  testing::internal::CaptureStdout();
  ASSERT_TRUE(SwissMatching(t.tourney, t.output).PairRound());
  testing::internal::GetCapturedStdout();
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (const auto& g : t.tourney.Games) pairs.insert(std::minmax(g->WhiteNumber, g->BlackNumber));
  EXPECT_EQ(pairs, (std::set<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST(SwissMatching, ByeIsAWinWithoutColourOrBuchholz) {
  SmallTourney t(3);
  Tourney& tourney = t.tourney;
  EXPECT_EQ(t.PairRound(1), (Pairs{{1, 2}, {3, 0}}));
  const Game& bye = *tourney.Games.back();
  EXPECT_EQ(bye.WhiteNumber, 3);
  EXPECT_EQ(bye.BlackNumber, 0);
  EXPECT_EQ(bye.BlackName, "BYE");
  EXPECT_EQ(bye.Status, GameStatus::READY);
  EXPECT_EQ(bye.Result, GameResult::WHITE_WIN);
  tourney.RecalculateScores();
  const Player& p3 = *tourney.FindByNumber(3);
  EXPECT_EQ(p3.Points, 4);
  EXPECT_EQ(p3.Buchholz, 0);
  EXPECT_EQ(p3.ColourPreference, ColourWish::None);
}

// Plays a tourney with random results, every round paired by matching, and
// checks each round: no pairing twice, one game or the bye for everybody, at
// most one bye per player, no colour difference beyond two, no third colour
// in a row.
void PlayMatchedTourney(int players, int rounds, unsigned seed) {
  Tourney t("Matched", Output::Instance(), Settings::Instance());
  AddSimulatedPlayers(t, players, rounds);
  std::mt19937 random(seed);
  std::set<std::pair<int32_t, int32_t>> met;
  std::vector<std::string> colours(players + 1);
  std::vector<int> byes(players + 1, 0);
  Output output;
  testing::internal::CaptureStdout();
  for (int round = 1; round <= rounds; ++round) {
    t.CurrentRound = round;
    ASSERT_TRUE(SwissMatching(t, output).PairRound()) << "round " << round;
    std::vector<int> games(players + 1, 0);
    for (auto& game : t.Games) {
      if (game->Round != round) continue;
      ++games[game->WhiteNumber];
      if (game->BlackNumber == 0) {
        ++byes[game->WhiteNumber];
        continue;
      }
      ++games[game->BlackNumber];
      colours[game->WhiteNumber] += 'W';
      colours[game->BlackNumber] += 'B';
      auto key = std::minmax(game->WhiteNumber, game->BlackNumber);
      EXPECT_TRUE(met.insert(key).second) << "met twice: " << key.first << "-" << key.second;
      FinishAtRandom(*game, random);
    }
    for (int n = 1; n <= players; ++n) EXPECT_EQ(games[n], 1) << "player " << n << " round " << round;
    t.RecalculateScores();
  }
  testing::internal::GetCapturedStdout();
  for (int n = 1; n <= players; ++n) {
    const std::string& c = colours[n];
    const auto whites = std::count(c.begin(), c.end(), 'W');
    EXPECT_LE(std::abs(2 * whites - static_cast<long>(c.size())), 2) << "player " << n << " " << c;
    EXPECT_EQ(c.find("WWW"), std::string::npos) << "player " << n;
    EXPECT_EQ(c.find("BBB"), std::string::npos) << "player " << n;
    EXPECT_LE(byes[n], 1) << "player " << n;
  }
}

TEST(SwissMatchingSimulation, OddFieldsGiveEachPlayerAtMostOneBye) {
  for (unsigned seed : {1u, 2u}) PlayMatchedTourney(31, 9, seed);
}

TEST(SwissMatchingSimulation, ThousandPlayersElevenRounds) { PlayMatchedTourney(1000, 11, 1); }

TEST(SwissMatching, FieldTooLargeForTheWeightsIsRefused) {
  testing::internal::CaptureStdout();
  SmallTourney small(8001);
  small.tourney.CurrentRound = 1;
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SwissMatching(small.tourney, small.output).PairRound());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Round 1 has 8001 players to pair; SwissSystem matching pairs at most 8000. "
            "Use SwissSystem brackets.\n");
  EXPECT_TRUE(small.tourney.Games.empty());
}

TEST(SwissMatchingSetting, PairRoundFollowsSwissSystem) {
  Settings& settings = Settings::Instance();
  const std::string before = settings.SwissSystem;
  Tourney t("Odd", Output::Instance(), Settings::Instance());
  t.Type = TourneyType::SWISS;
  t.CurrentRound = 1;
  for (int i = 1; i <= 3; ++i) {
    Player player;
    player.Name = "E" + std::to_string(i);
    t.AddPlayerToTourney(player);
  }
  EXPECT_FALSE(settings.SetLine("SwissSystem swiss"));
  ASSERT_TRUE(settings.SetLine("SwissSystem MATCHING"));
  EXPECT_EQ(settings.SwissSystem, "matching");
  testing::internal::CaptureStdout();
  Output output;
  EXPECT_TRUE(SwissRound(t, output, SwissOptions::From(settings)).PairRound(0, true, false, false, 0, 16, 10));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(t.Games.size(), 2u);
  settings.SwissSystem = before;
}

}  // namespace
