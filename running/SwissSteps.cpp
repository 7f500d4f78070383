#include "running/SwissSteps.h"

#include "tourney/SwissPairer.h"
#include "tourney/Tourney.h"

namespace SwissSteps {

bool PairCurrentRound(Tourney& tourney) {
  (void)tourney;
  return false;
}

void CloseFinishedRound(Tourney& tourney) { (void)tourney; }

}  // namespace SwissSteps
