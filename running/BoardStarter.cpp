/*
 * Provides the BoardStarter that works with real processes. It keeps no state and hands each call
 * on to the board, the launcher or the game, so one shared instance serves all callers.
 */
#include "running/BoardStarter.h"

#include "platform/ChildProcess.h"
#include "running/GameLauncher.h"
#include "running/RunningGame.h"

using namespace platform;

namespace running {

namespace {

class ProcessStarter final : public BoardStarter {
 public:
  bool Start(RunningGame& game, const std::string& line, bool withInput) override {
    // A board that needs input is started directly, without the game's launcher and launch words.
    if (withInput) return game.board->Start(line, game.boardDir, true);
    return GameLauncher::Start(*game.board, game.launcher, line, game.launchWords, game.boardDir);
  }
  bool Adopt(ChildProcess& board, int64_t pid, const std::string& stamp) override {
    return board.Adopt(static_cast<pid_t>(pid), stamp);
  }
  bool HasEnded(RunningGame& game) override { return game.BoardHasEnded(); }
};

}  // namespace

BoardStarter& BoardStarter::Processes() {
  static ProcessStarter processes;
  return processes;
}

}  // namespace running
