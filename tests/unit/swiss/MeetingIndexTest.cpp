// Who has met whom: only finished games count, both ways, and the index
// answers for numbers beyond the field too.
#include "SwissFixture.h"

#include "tourney/MeetingIndex.h"

using namespace tourney;

namespace {

TEST_F(SwissFixture, MeetingIndexCountsReadyGamesBothWays) {
  AddPlayers(4);
  Play(1, 2, GameResult::DRAW);
  tourney.AddGame(3, 4, 1, 1);  // paired, not played yet
  MeetingIndex index;
  index.Build(tourney);
  struct Pair {
    int32_t a;
    int32_t b;
    bool met;
  };
  for (const Pair& p : {Pair{1, 2, true}, Pair{2, 1, true}, Pair{3, 4, false}, Pair{1, 3, false}, Pair{3, 3, true},
                        Pair{1, 99, false}, Pair{-1, 2, false}})
    EXPECT_EQ(index.HaveMet(p.a, p.b), p.met) << p.a << "-" << p.b;
}

}  // namespace
