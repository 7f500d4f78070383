#include "running/SwissSteps.h"

#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

namespace SwissSteps {

bool PairCurrentRound(Tourney& tourney) {
  return SwissRound(tourney).PairRound(0, true, false, false, 0, SwissRound::kDefaultStrong,
                                       SwissRound::kDefaultWeak);
}

void CloseFinishedRound(Tourney& tourney) {
  // The round end itself looks at the tourney type.
  SwissRound(tourney).SwissRoundEnd();
}

}  // namespace SwissSteps
