// The round driver: the checks before pairing, manual pairing, the current
// round lookup and the end of a round.
#include "SwissFixture.h"

#include "script/SymbolTable.h"
#include "tourney/SwissRound.h"

using namespace script;
using namespace tourney;

namespace {

// Fixture for the round driver. The tourney, pairer and output come from SwissFixture and outlive
// each driver, so games, brackets and the current round carry over from one call to the next
// within a test.
class SwissRoundTest : public SwissFixture {
 protected:
  // Builds a new driver on each call. A test therefore sets its options before calling this, and
  // whatever must survive between two calls has to live in the tourney or the pairer.
  SwissRound Driver() { return SwissRound(tourney, pairer, output, options); }

  // Runs the action with stdout redirected and returns what it printed. Captures can't be nested,
  // as googletest allows one stdout capturer at a time. An ASSERT inside the action would leave
  // only the lambda, so the actions use EXPECT or hand their result out through a captured
  // variable.
  std::string Captured(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }

  SwissOptions options;
};

TEST_F(SwissRoundTest, RefusesOtherTourneyTypes) {
  AddPlayers(4);
  tourney.Type = TourneyType::ROUND_ROBIN;
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(Driver().PairRound(0, true, false, false, 0, 16, 10)); }),
            "This is not a swiss tourney, so no swiss round can be paired!\n"
            "Try CreateRRGames or CreateGauntletGames instead.\n");
  EXPECT_TRUE(tourney.Games.empty());
}

TEST_F(SwissRoundTest, UnfinishedEarlierRoundBlocksPairing) {
  AddPlayers(4);
  Play(1, 2, GameResult::WHITE_WIN);
  // This game exists in round 1 but stays without a result, which is enough to block round 2
  // although the other game is finished.
  tourney.AddGame(3, 4, 1, 1);
  tourney.Games.back()->Status = GameStatus::SPOOLED;
  tourney.CurrentRound = 2;
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(Driver().PairRound(0, true, false, false, 0, 16, 10)); }),
            "Pairing swiss round 2... There are games that are either not played or whose result is "
            "unknown on former rounds.\nTherefore pairing for round 2 can't be done.\n");
  EXPECT_EQ(tourney.Games.size(), 2u);
}

TEST_F(SwissRoundTest, PairsARoundAutomatically) {
  AddPlayers(4);
  const std::string out = Captured([&] { EXPECT_TRUE(Driver().PairRound(0, true, false, false, 0, 16, 10)); });
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the output and leaves the rest open.
  EXPECT_EQ(out.rfind("Pairing swiss round 1... 1 brackets created.\n", 0), 0u) << out;
  EXPECT_EQ(GamesOfRound(1), (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {2, 4}}));
}

TEST_F(SwissRoundTest, EverybodyMetEverybodyPairsNothing) {
  AddPlayers(4);
  // Three rounds of two games use up all six pairs of four players: 1-2, 3-4, 1-3, 2-4, 1-4 and
  // 2-3. Round 4 has no new pair left in any bracket layout.
  Play(1, 2, GameResult::DRAW, 1), Play(3, 4, GameResult::DRAW, 1);
  Play(1, 3, GameResult::DRAW, 2), Play(2, 4, GameResult::DRAW, 2);
  Play(1, 4, GameResult::DRAW, 3), Play(2, 3, GameResult::DRAW, 3);
  tourney.CurrentRound = 4;
  // The automatic mode returns true even though no game is added; a caller learns of the failure
  // from the output or the unchanged number of games.
  const std::string out = Captured([&] { EXPECT_TRUE(Driver().PairRound(0, true, false, false, 0, 16, 10)); });
  EXPECT_NE(out.find(" DOWN(0)"), std::string::npos) << out;
  EXPECT_NE(out.find(" UP(6)"), std::string::npos) << out;
  EXPECT_NE(out.find("\nRound 4 can't be paired without a repeated game; pair it by hand.\n"), std::string::npos)
      << out;
  EXPECT_EQ(tourney.Games.size(), 6u);
}

TEST_F(SwissRoundTest, ExplicitDownAndUpReportEachFailure) {
  AddPlayers(2);
  Play(1, 2, GameResult::DRAW);
  tourney.CurrentRound = 2;
  // With the directions asked for explicitly, a failure of both returns false, unlike the
  // automatic mode. Down failing does not stop Up from being tried.
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(Driver().PairRound(0, false, true, true, 1, 16, 10)); }),
            "Pairing swiss round 2... Pairing Down, Bracket size 2...\n1 brackets created.\nfailed.\n"
            "Pairing Up, Bracket size 2...\n1 brackets created.\nfailed.\n");
}

// One manual pairing: the two players as typed, by number or name, and the exact refusal expected.
// A null message means the pairing must succeed.
struct ManualCase {
  const char* name;
  const char* first;
  const char* second;
  std::vector<std::pair<int32_t, int32_t>> alreadyPaired;  // games of round 1
  const char* message;
};

class ManualPairing : public SwissRoundTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualPairing, ChecksBothPlayersFirst) {
  const ManualCase& c = GetParam();
  AddPlayers(6);
  // Played in round 0, so 5 and 6 count as having met but are still free in round 1. Otherwise the
  // AlreadyMet case would run into the check for existing pairs.
  Play(5, 6, GameResult::DRAW, 0);  // an earlier meeting
  for (auto [w, b] : c.alreadyPaired) tourney.AddGame(w, b, 1, 1);
  const size_t before = tourney.Games.size();
  const std::string out = Captured([&] { Driver().PairPlayers(c.first, c.second); });
  if (c.message) {
    EXPECT_EQ(out, c.message);
    EXPECT_EQ(tourney.Games.size(), before);
  } else {
    ASSERT_EQ(tourney.Games.size(), before + 1) << out;
    // The colours are fixed for the one successful case, 3 against p2, where the first player
    // named gets white. A further case with a null message would have to give the same game.
    EXPECT_EQ(tourney.Games.back()->WhiteNumber, 3);
    EXPECT_EQ(tourney.Games.back()->BlackNumber, 2);
  }
}

// The last argument names each test after its case, so the names must be unique and free of spaces
// and punctuation. FirstPaired and SecondPaired expect the same text because the message names the
// player who has a pair, whichever place he was typed in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ManualPairing,
    ::testing::Values(
        ManualCase{"ByNumberAndName", "3", "p2", {}, nullptr},
        ManualCase{"BothPaired", "1", "3", {{1, 2}, {3, 4}}, "Both players already have pairs for round 1!\n"},
        ManualCase{"FirstPaired", "1", "3", {{1, 2}}, "Player P1 already has a pair for round 1!\n"},
        ManualCase{"SecondPaired", "3", "1", {{1, 2}}, "Player P1 already has a pair for round 1!\n"},
        ManualCase{"AlreadyMet", "6", "5", {}, "Players P6 and P5 have already met each other in this tourney!\n"},
        ManualCase{"Himself", "4", "4", {}, "Players P4 and P4 have already met each other in this tourney!\n"},
        ManualCase{"UnknownName", "3", "xyz", {}, "Can't find player xyz.\n"},
        ManualCase{"UnknownNumber", "3", "9", {}, "Can't find player number 9.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwissRoundTest, PairingAStaleBracketIsRefused) {
  AddPlayers(4);
  pairer.CreateBrackets(0, BracketChain::Layout::Down);
  // Four players with equal points form a single bracket, so number 1 exists and number 2 does
  // not. Pairing it adds two games but leaves the bracket in the pairer, which is why the second
  // attempt finds it out of date.
  EXPECT_TRUE(Driver().PairBracketNumber(1));
  EXPECT_EQ(tourney.Games.size(), 2u);
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(Driver().PairBracketNumber(1)); }),
            "Bracket 1 is out of date: some of its players are paired already. Create the brackets again.\n");
  EXPECT_EQ(Captured([&] { EXPECT_FALSE(Driver().PairBracketNumber(2)); }), "No bracket number 2 found!\n");
  EXPECT_EQ(tourney.Games.size(), 2u);
}

TEST_F(SwissRoundTest, CurrentRoundIsTheFirstWithAMissingGame) {
  AddPlayers(4);
  tourney.Rounds = 3;
  tourney.SubRounds = 2;
  // SubRounds is set before this because AddPairGames adds a game for each subround. Round 1 is
  // complete with four games, while round 2 gets only three of its four, so the lookup answers 2.
  // Games count here by existing; none of them has a result.
  tourney.AddPairGames(1, 2, 1), tourney.AddPairGames(3, 4, 1);
  tourney.AddPairGames(1, 3, 2);
  tourney.AddGame(2, 4, 2, 1);  // the second subround is missing
  EXPECT_EQ(Driver().UpdateCurrentRound(), 2);
  EXPECT_EQ(tourney.CurrentRound, 2);
  tourney.AddGame(4, 2, 2, 2);
  tourney.AddPairGames(1, 4, 3), tourney.AddPairGames(2, 3, 3);
  // With every game of all three rounds present the lookup returns 0, and the current round keeps
  // its old value instead of becoming 0.
  EXPECT_EQ(Driver().UpdateCurrentRound(), 0);
  EXPECT_EQ(tourney.CurrentRound, 2);
}

TEST_F(SwissRoundTest, RoundEndMovesOnAndFinishesTheTourney) {
  AddPlayers(4);
  // Four players allow two rounds, so 5 is cut to 2 and the round that just ended becomes the last
  // one.
  tourney.Rounds = 5;  // more than half the players
  options.autoRun = true;
  Play(1, 2, GameResult::DRAW, 1), Play(3, 4, GameResult::DRAW, 1);
  Play(1, 3, GameResult::DRAW, 2), Play(2, 4, GameResult::DRAW, 2);
  tourney.CurrentRound = 2;
  SwissRound::RoundEnd end{};
  const std::string out = Captured([&] { end = Driver().SwissRoundEnd(); });
  EXPECT_EQ(out,
            "Amount of rounds can't be more than half of players in the tourney.\n"
            "Setting Rounds to 2.\nTourney finished.\n");
  EXPECT_EQ(tourney.Rounds, 2);
  EXPECT_EQ(tourney.CurrentRound, 2);
  EXPECT_EQ(end, SwissRound::RoundEnd::TourneyFinished);  // the caller turns AutoRun off
  double ended = 0, begun = 0;
  EXPECT_TRUE(SymbolTable::Current().GetNumber("$RoundENumber", ended));
  EXPECT_TRUE(SymbolTable::Current().GetNumber("$RoundBNumber", begun));
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(begun, 2);
}

// The end of the round before the last pairs the last one; only the end of
// the last round finishes the tourney.
TEST_F(SwissRoundTest, AutoRunPlaysEveryPlannedRound) {
  AddPlayers(6);
  tourney.Rounds = 3;
  options.autoRun = true;
  for (int32_t round = 1; round <= 3; ++round) {
    // Only round 1 is paired directly. The games of rounds 2 and 3 come from SwissRoundEnd in the
    // pass before, so the count below also checks that the driver went on.
    if (round == 1) {
      ASSERT_TRUE(Driver().PairRound(0, true, false, false, 0, 16, 10));
    }
    ASSERT_EQ(GamesOfRound(round).size(), 3u) << round;
    for (auto& game : tourney.Games) {
      if (game->Round != round) continue;
      game->Status = GameStatus::READY;
      game->Result = GameResult::WHITE_WIN;
    }
    tourney.RecalculateScores();
    // Recalculating the scores may move the current round on; it is set back so that SwissRoundEnd
    // handles the round just played.
    tourney.CurrentRound = round;
    SwissRound::RoundEnd end{};
    const std::string out = Captured([&] { end = Driver().SwissRoundEnd(); });
    EXPECT_EQ(out.find("Tourney finished.\n") != std::string::npos, round == 3) << round << out;
    EXPECT_EQ(end != SwissRound::RoundEnd::TourneyFinished, round < 3) << round;
  }
  EXPECT_EQ(tourney.Rounds, 3);
}

// A bye makes an odd field one player larger.
TEST_F(SwissRoundTest, OddFieldMayPlayAsManyRoundsAsTheEvenFieldAboveIt) {
  // The limit is half the field, rounded up for odd numbers: 5 players count as 6 and may play 3
  // rounds, 7 count as 8 and may play 4.
  for (const auto& [players, most] : std::vector<std::pair<size_t, int32_t>>{{4, 2}, {5, 3}, {6, 3}, {7, 4}})
    EXPECT_EQ(SwissRound::MostRounds(players), most) << players;
  AddPlayers(5);
  tourney.Rounds = 5;
  Play(1, 2, GameResult::DRAW, 1), Play(3, 4, GameResult::DRAW, 1);
  // Without the bye game player 5 would have nothing in round 1 and the round would not count as
  // complete.
  tourney.AddByeGames(5, 1);
  const std::string out = Captured([&] { Driver().SwissRoundEnd(); });
  EXPECT_NE(out.find("Setting Rounds to 3.\n"), std::string::npos) << out;
  EXPECT_EQ(tourney.Rounds, 3);
  EXPECT_EQ(tourney.CurrentRound, 2);
}

TEST_F(SwissRoundTest, RoundEndWaitsForTheWholeRound) {
  AddPlayers(4);
  Play(1, 2, GameResult::DRAW, 1);
  // Added without a result, so the round is still open: the driver prints nothing and leaves the
  // current round alone.
  tourney.AddGame(3, 4, 1, 1);
  SwissRound::RoundEnd end{};
  EXPECT_EQ(Captured([&] { end = Driver().SwissRoundEnd(); }), "");
  EXPECT_EQ(end, SwissRound::RoundEnd::RoundOpen);
  EXPECT_EQ(tourney.CurrentRound, 1);
}

TEST_F(SwissRoundTest, RoundEndWithAutoRunPairsTheNextRound) {
  AddPlayers(6);
  tourney.Rounds = 3;
  options.autoRun = true;
  Play(1, 2, GameResult::WHITE_WIN, 1), Play(3, 4, GameResult::WHITE_WIN, 1);
  Play(5, 6, GameResult::WHITE_WIN, 1);
  tourney.RecalculateScores();  // moves the current round on, as result collection does
  tourney.CurrentRound = 1;
  SwissRound::RoundEnd end{};
  const std::string out = Captured([&] { end = Driver().SwissRoundEnd(); });
  EXPECT_NE(out.find("Pairing swiss round 2... "), std::string::npos) << out;
  EXPECT_EQ(GamesOfRound(2).size(), 3u);
  EXPECT_EQ(end, SwissRound::RoundEnd::NextRound);  // AutoRun stays on
}

}  // namespace
