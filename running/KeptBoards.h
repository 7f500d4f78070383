#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

namespace running {

// Boards that play on: a board whose line keeps an engine between games
// reads its next game from its input when its game is over. The Runner keeps
// such a board, idle, for the next game of its place and hands it that game
// when it is started by the same program in the same directory; a board it
// has no game for is told to end (its input closed) and is reaped once gone.
class KeptBoards {
 public:
  KeptBoards() = default;
  KeptBoards(const KeptBoards&) = delete;
  KeptBoards& operator=(const KeptBoards&) = delete;
  // Boards still kept or ending are told to end and waited for a moment.
  ~KeptBoards() { EndAll(); }

  // Whether a board started with `words` (a plain command) plays on after
  // its game: its options keep an engine (/reuse, /reuse2).
  static bool KeepsEngine(const std::vector<std::string>& words);

  void Keep(int slot, const std::string& boardDir, const std::string& program,
            std::unique_ptr<platform::ChildProcess> board);
  // The board kept for the place, if it runs `program` in `boardDir` and
  // still runs; a board kept for the place that does not fit is told to end.
  std::unique_ptr<platform::ChildProcess> Take(int slot, const std::string& boardDir, const std::string& program);
  // Tells the board kept for the place to end.
  void EndFor(int slot);
  // Tells the boards kept for places from `firstSlot` on to end (all: 0).
  void EndFrom(int firstSlot);
  // Tells a board to end and reaps it once it is gone.
  void Retire(std::unique_ptr<platform::ChildProcess> board);
  // Forgets boards that have ended.
  void Reap();
  bool Empty() const { return kept_.empty(); }
  // Tells every board to end, waits up to `waitMs` for them, and kills
  // what is left.
  void EndAll(int waitMs = 1000);

 private:
  void EndWhere(const std::function<bool(int)>& ofSlot);

  struct Kept {
    int slot;
    std::string boardDir;
    std::string program;
    std::unique_ptr<platform::ChildProcess> board;
  };
  std::vector<Kept> kept_;
  std::vector<std::unique_ptr<platform::ChildProcess>> ending_;
};

}  // namespace running
