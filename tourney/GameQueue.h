#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "tourney/Game.h"

namespace tourney {

class Tourney;

// The games of one status in the order they are taken: by a key of the
// game (its spool order, its round), then by number. A game is entered when
// it reaches the status; entries whose game has since changed (played,
// spooled, taken back, removed) are dropped when they come up, so no change
// of a game ever costs a search of the list.
class GameQueue {
 public:
  using Key = int64_t (*)(const Game& game);

  GameQueue(GameStatus status, Key key) : status_(status), key_(key) {}

  void Add(const Game& game);
  // The games were replaced or changed behind the queue's back: it is built
  // from the list when next asked.
  void Invalidate() { built_ = false; }
  // The first game that `skip` does not pass over; null when none.
  Game* First(Tourney& tourney, const std::function<bool(const Game&)>& skip);

 private:
  void Build(const Tourney& tourney);

  GameStatus status_;
  Key key_;
  std::set<std::pair<int64_t, int32_t>> entries_;
  bool built_ = false;
};

}  // namespace tourney
