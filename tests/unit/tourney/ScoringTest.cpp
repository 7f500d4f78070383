/*
 * Checks how RecalculateScores turns games into points, tie-breaks, percentages and ranks, and how
 * UpdateState sums up the progress of a tourney. Only READY games are scored. Points are held in
 * quarters, 4 for a win and 2 for a draw, so Sonneborn-Berger, a product of two such values, is
 * divided by 4. Changing a game does not update the scores; the tests recalculate before reading
 * them.
 */
#include "TourneyFixture.h"

using namespace tourney;

using ScoringTest = TourneyFixture;

// Each player has one win and one loss: 4 points, Buchholz 4 + 4, Sonneborn-Berger 4 * 4 / 4. Full
// ties share a rank in a round robin; PlayerAtPlace then goes by number and returns 0 past the
// last player.
TEST_F(ScoringTest, CycleOfThreeSharesTheFirstRank) {
  tourney.Type = TourneyType::ROUND_ROBIN;
  AddPlayers(3);
  Play(1, 2, GameResult::WHITE_WIN);
  Play(2, 3, GameResult::WHITE_WIN);
  Play(3, 1, GameResult::WHITE_WIN);
  tourney.RecalculateScores();
  for (const auto& player : tourney.Players) {
    EXPECT_EQ(player->Points, 4);
    EXPECT_EQ(player->SonnebornBerger, 4);
    EXPECT_EQ(player->Buchholz, 8);
    EXPECT_EQ(player->Rank, 1);
    EXPECT_EQ(player->Percentage, 50);
  }
  EXPECT_EQ(tourney.PlayerAtPlace(1), 1);
  EXPECT_EQ(tourney.PlayerAtPlace(2), 2);
  EXPECT_EQ(tourney.PlayerAtPlace(3), 3);
  EXPECT_EQ(tourney.PlayerAtPlace(4), 0);
}

TEST_F(ScoringTest, PointsPercentagesAndTieBreaks) {
  tourney.Type = TourneyType::ROUND_ROBIN;
  AddPlayers(4);
  Play(1, 2, GameResult::WHITE_WIN);
  Play(1, 3, GameResult::DRAW);
  Play(2, 3, GameResult::BLACK_WIN);
  Play(4, 1, GameResult::UNKNOWN);    // played, counts nothing
  Play(2, 4, GameResult::BOTH_LOSE);  // played, counts nothing
  tourney.AddGame(3, 4, 2, 1);        // not READY: ignored
  tourney.RecalculateScores();
  const Player& p1 = *tourney.Players[0];
  const Player& p2 = *tourney.Players[1];
  const Player& p3 = *tourney.Players[2];
  const Player& p4 = *tourney.Players[3];
  EXPECT_EQ(p1.Points, 6);
  EXPECT_EQ(p1.GamesPlayed, 3);
  EXPECT_EQ(p1.Percentage, 50);  // 1.5 of 3
  EXPECT_EQ(p3.Points, 6);
  EXPECT_EQ(p3.Percentage, 75);
  EXPECT_EQ(p2.Points, 0);
  EXPECT_EQ(p4.GamesPlayed, 2);
  EXPECT_EQ(p4.Buchholz, 0);
  EXPECT_EQ(p1.Buchholz, 0 + 6);  // met 2 and 3 with a counted result
  EXPECT_EQ(p1.SonnebornBerger, 2 * 6 / 4);
  EXPECT_EQ(p3.SonnebornBerger, 2 * 6 / 4 + 4 * 0 / 4);
  EXPECT_EQ(p1.Rank, 1);
  EXPECT_EQ(p3.Rank, 1);
  // Player 2 lost to two players with 6 points each and player 4 has a Buchholz of 0, yet they
  // share rank 3: Buchholz does not part round robin ties.
  EXPECT_EQ(p2.Rank, 3);
  EXPECT_EQ(p4.Rank, 3);
  EXPECT_EQ(tourney.PlayerAtPlace(2), 3);
  EXPECT_EQ(tourney.PlayerAtPlace(4), 4);
}

TEST_F(ScoringTest, SeveralGamesAgainstOneOpponentAddItsPointsOnce) {
  tourney.Type = TourneyType::ROUND_ROBIN;
  AddPlayers(2);
  Play(1, 2, GameResult::WHITE_WIN);
  Play(2, 1, GameResult::DRAW);
  tourney.RecalculateScores();
  const Player& p1 = *tourney.Players[0];
  EXPECT_EQ(p1.Points, 6);
  EXPECT_EQ(p1.Buchholz, 2);
  EXPECT_EQ(p1.SonnebornBerger, 6 * 2 / 4);
  EXPECT_EQ(p1.Percentage, 75);
}

TEST_F(ScoringTest, PercentagesTruncate) {
  tourney.Type = TourneyType::ROUND_ROBIN;
  AddPlayers(4);
  Play(1, 2, GameResult::WHITE_WIN);
  Play(1, 3, GameResult::WHITE_WIN);
  Play(1, 4, GameResult::BLACK_WIN);
  tourney.RecalculateScores();
  // 8 of 12 possible quarter points are 66.67 percent, cut to 66.
  EXPECT_EQ(tourney.Players[0]->Percentage, 66);
}

TEST_F(ScoringTest, SwissTiesGoToTheLowerNumber) {
  AddPlayers(4);
  Play(1, 2, GameResult::DRAW);
  Play(3, 4, GameResult::DRAW);
  tourney.RecalculateScores();
  // All four are level in points and tie-breaks, but a swiss gives each rank out once.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tourney.Players[i]->Rank, i + 1);
  EXPECT_EQ(tourney.PlayerAtPlace(3), 3);
}

TEST_F(ScoringTest, SwissRoundAdvancesWhenEveryFirstGameIsReady) {
  AddPlayers(4);
  tourney.Rounds = 2;
  Play(1, 2, GameResult::DRAW);
  tourney.AddGame(3, 4, 1, 1);
  tourney.RecalculateScores();
  EXPECT_EQ(tourney.CurrentRound, 1);
  // The READY status alone closes the round; the test sets no result for this game.
  tourney.Games[1]->Status = GameStatus::READY;
  tourney.RecalculateScores();
  EXPECT_EQ(tourney.CurrentRound, 2);
  Play(1, 3, GameResult::DRAW, 2);
  Play(2, 4, GameResult::DRAW, 2);
  tourney.RecalculateScores();
  EXPECT_EQ(tourney.CurrentRound, 2);  // never beyond Rounds
}

TEST_F(ScoringTest, GauntletRanksByPercentageWithTheGauntletPlayerLast) {
  tourney.Type = TourneyType::GAUNTLET;
  AddPlayers(4);
  tourney.GauntletPlayer = 1;
  Play(1, 2, GameResult::WHITE_WIN);
  Play(1, 3, GameResult::BLACK_WIN);
  Play(1, 4, GameResult::DRAW);
  tourney.RecalculateScores();
  // Player 1 made 50 percent, more than player 2 with 0, but the gauntlet player goes last. The
  // others follow with 100, 50 and 0 percent: 3, 4, 2.
  EXPECT_EQ(tourney.Players[0]->Rank, 4);
  EXPECT_EQ(tourney.Players[2]->Rank, 1);
  EXPECT_EQ(tourney.Players[3]->Rank, 2);
  EXPECT_EQ(tourney.Players[1]->Rank, 3);
  EXPECT_EQ(tourney.Players[2]->Buchholz, 0);
  EXPECT_EQ(tourney.Players[2]->SonnebornBerger, 0);
}

TEST_F(ScoringTest, CompletionState) {
  AddPlayers(2);
  tourney.UpdateState();
  EXPECT_EQ(tourney.State, TourneyState::NO_GAMES);
  tourney.AddGame(1, 2, 1, 1);
  Play(2, 1, GameResult::UNFINISHED);
  tourney.UpdateState();
  // A game still to play outweighs a finished one that lacks a result.
  EXPECT_EQ(tourney.State, TourneyState::GAMES_TO_PLAY);
  tourney.Games[0]->Status = GameStatus::READY;
  tourney.Games[0]->Result = GameResult::DRAW;
  tourney.UpdateState();
  EXPECT_EQ(tourney.State, TourneyState::UNRESOLVED_RESULTS);
  tourney.Games[1]->Result = GameResult::WHITE_WIN;
  tourney.UpdateState();
  EXPECT_EQ(tourney.State, TourneyState::COMPLETE);
}
