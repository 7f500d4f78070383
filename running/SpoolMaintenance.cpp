/*
 * Moves games in bulk between waiting, spooled and finished. UnSpool and ReSpool first collect the
 * results already on disk, so that only games still SPOOLED afterwards are reset or queued again.
 * Replay instead starts from READY games without a result. Respooling goes through
 * Spooler::SpoolGame, which decides for each game whether it may be spooled.
 */
#include "running/SpoolMaintenance.h"

#include <cstdint>
#include <vector>

#include "platform/Output.h"
#include "running/ResultCollector.h"
#include "running/RunningContext.h"
#include "running/Spooler.h"
#include "tourney/Tourney.h"

using namespace tourney;

namespace running {

namespace SpoolMaintenance {

namespace {

// Copies the numbers before anything is spooled, so changes to a game's status cannot disturb the
// selection.
std::vector<int32_t> NumbersWithStatus(const Tourney& tourney, GameStatus status) {
  std::vector<int32_t> numbers;
  for (const auto& game : tourney.Games)
    if (game->Status == status) numbers.push_back(game->Number);
  return numbers;
}

}  // namespace

int CollectAll(Tourney& tourney, const RunningContext& context, const ResultCollector::Options& options) {
  int collected = 0;
  for (auto& game : tourney.Games) {
    if (game->Status != GameStatus::SPOOLED || tourney.IsBeingPlayed(*game)) continue;
    if (ResultCollector::CollectResult(tourney, game->Number, context, options)) ++collected;
  }
  // Runs once after the loop, even when nothing was collected.
  tourney.UpdateState();
  return collected;
}

bool GetAllResults(Tourney& tourney, const RunningContext& context) {
  CollectAll(tourney, context);
  return true;
}

bool UnSpool(Tourney& tourney, const RunningContext& context) {
  GetAllResults(tourney, context);
  for (auto& game : tourney.Games) {
    if (game->Status != GameStatus::SPOOLED) continue;
    if (tourney.IsBeingPlayed(*game)) {
      tourney.ReportBeingPlayed(*game, "it is left as it is");
      continue;
    }
    tourney.DeleteGamePgn(game->Number);
    game->Unspool();
    context.output.Print("Game %d %s - %s unspooled.\n", game->Number, game->WhiteName.c_str(),
                         game->BlackName.c_str());
  }
  return true;
}

bool Replay(Tourney& tourney, const RunningContext& context) {
  bool spooled = false;
  for (auto& game : tourney.Games) {
    if (game->Status != GameStatus::READY || !IsUnresolved(game->Result)) continue;
    // Has to come before SpoolGame, which refuses a READY game.
    game->Replay();
    // The call stands left of || so that it still runs after an earlier game has set spooled.
    spooled = Spooler::SpoolGame(tourney, game->Number, context) || spooled;
  }
  return spooled;
}

bool ReSpool(Tourney& tourney, const RunningContext& context) {
  GetAllResults(tourney, context);
  // The game on the board can be in this list; SpoolGame reports it and leaves it alone.
  for (int32_t number : NumbersWithStatus(tourney, GameStatus::SPOOLED)) Spooler::SpoolGame(tourney, number, context);
  return true;
}

}  // namespace SpoolMaintenance

}  // namespace running
