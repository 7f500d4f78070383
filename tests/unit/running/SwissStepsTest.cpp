// The swiss steps of the game running: the end of the last round turns
// AutoRun off, an earlier round end pairs the next round.
#include <gtest/gtest.h>

#include "platform/Output.h"
#include "running/SwissSteps.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

#include <string>

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace running;

namespace {

struct RoundEndCase {
  const char* name;
  int32_t rounds;
  bool autoRunAfter;
  size_t gamesAfter;  // the two of round 1, and round 2 when it was paired
};

class SwissRoundEndStep : public ::testing::TestWithParam<RoundEndCase> {};

TEST_P(SwissRoundEndStep, FollowsTheTourneysLastRound) {
  const RoundEndCase& c = GetParam();
  Output output;
  Settings settings;
  settings.AutoRun = true;
  Tourney tourney("Swiss", Output::Instance(), Settings::Instance());
  tourney.Type = TourneyType::SWISS;
  tourney.Rounds = c.rounds;
  for (int i = 1; i <= 4; ++i) {
    Player player;
    player.Name = "P" + std::to_string(i);
    tourney.AddPlayerToTourney(player);
  }
  for (const auto& [white, black] : {std::pair{1, 2}, std::pair{3, 4}}) {
    tourney.AddGame(white, black, 1, 1);
    tourney.Games.back()->Status = GameStatus::READY;
    tourney.Games.back()->Result = GameResult::WHITE_WIN;
  }
  tourney.RecalculateScores();
  tourney.CurrentRound = 1;
  testing::internal::CaptureStdout();
  SwissSteps::CloseFinishedRound(tourney, output, settings);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(settings.AutoRun, c.autoRunAfter);
  EXPECT_EQ(tourney.Games.size(), c.gamesAfter);
}

INSTANTIATE_TEST_SUITE_P(Rounds, SwissRoundEndStep,
                         ::testing::Values(RoundEndCase{"LastRound", 1, false, 2},
                                           RoundEndCase{"RoundsLeft", 2, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
