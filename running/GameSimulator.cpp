/*
 * Finishes each spooled game with a weighted random result, prints it, and runs housekeeping once
 * after the last game.
 */
#include "running/GameSimulator.h"

#include <chrono>
#include <random>

#include "platform/Output.h"
#include "running/Housekeeper.h"
#include "running/RunningContext.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace tourney;

namespace running {

namespace GameSimulator {

namespace {

int DrawFrom0To32767() {
  // Static, so the clock seeds it on the first call only; seeding per call could repeat a number
  // for games drawn within one clock tick.
  static std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> distribution(0, 32767);
  return distribution(generator);
}

}  // namespace

void SimulateSpooledGames(Tourney& tourney, const RunningContext& context) {
  Output& out = context.output;
  for (auto& game : tourney.Games) {
    if (game->Status != GameStatus::SPOOLED) continue;
    out.Print("Game %4d. %2d %-12s - %2d %-12s result: ", game->Number, game->WhiteNumber,
              tourney.PlayerName(game->WhiteNumber).c_str(), game->BlackNumber,
              tourney.PlayerName(game->BlackNumber).c_str());
    const int r = DrawFrom0To32767();
    // Of 32768 equally likely values, 0 to 13105 are white wins (13106, 40%), 13106 to 16383 draws
    // (3278, 10%) and 16384 to 32767 black wins (16384, 50%).
    if (r < 13106) {
      out.Print("1 - 0\n");
      game->Finish(GameResult::WHITE_WIN);
    } else if (r > 16383) {
      out.Print("0 - 1\n");
      game->Finish(GameResult::BLACK_WIN);
    } else {
      out.Print("1 / 2\n");
      game->Finish(GameResult::DRAW);
    }
  }
  Housekeeper::Housekeep(tourney, context);
}

}  // namespace GameSimulator

}  // namespace running
