#pragma once

namespace tourney {
class Game;
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

namespace GamePicker {

// The next game for the Runner: the SPOOLED game spooled first (the first in
// list order on a tie) that is not being played, made the tourney's
// CurrentGame. A swiss tourney pairs no new round while games are in play. With AutoRun on and
// nothing spooled, the next game is spooled (a swiss tourney pairs its round
// first, or replays games without a result); when nothing is left, AutoRun
// is switched off. The caller holds the tourney's mutex.
tourney::Game* PickNextGame(tourney::Tourney& tourney, const RunningContext& context);

}  // namespace GamePicker

}  // namespace running
