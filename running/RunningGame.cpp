/*
 * Copies a tourney game's fields and its command line as they are at the call, so later changes to
 * the game don't reach the copy; directories, place and launcher keep their defaults.
 */
#include "running/RunningGame.h"

namespace running {

std::unique_ptr<RunningGame> RunningGame::From(const tourney::Game& game) {
  auto running = std::make_unique<RunningGame>();
  running->number = game.Number;
  running->round = game.Round;
  running->subRound = game.SubRound;
  running->whiteNumber = game.WhiteNumber;
  running->blackNumber = game.BlackNumber;
  running->whiteName = game.WhiteName;
  running->blackName = game.BlackName;
  running->cmdLine = game.CmdLine();
  running->runPrefix = game.RunPrefix;
  running->pgnFile = game.PgnFile;
  return running;
}

}  // namespace running
