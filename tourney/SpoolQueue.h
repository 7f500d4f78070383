#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace tourney {

class Game;
class Tourney;

// The spooled games in the order they are played: by spool order, then by
// number. A game is entered when it is spooled; entries whose game has
// since changed (played, taken back, spooled again, removed) are dropped
// when they come up, so no change of a game ever costs a search of the list.
class SpoolQueue {
 public:
  void Add(const Game& game);
  // The games were replaced or changed behind the queue's back: it is built
  // from the list when next asked.
  void Invalidate() { built_ = false; }
  // The first spooled game that `skip` does not pass over; null when none.
  Game* First(Tourney& tourney, const std::function<bool(const Game&)>& skip);

 private:
  void Build(const Tourney& tourney);

  std::set<std::pair<uint32_t, int32_t>> entries_;
  bool built_ = false;
};

}  // namespace tourney
