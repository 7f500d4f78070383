#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tourney {

class Game;

// Finds a game's position in the list by its number without walking the
// list. The list owner tells it when games are added at the end and when the
// list changed in any other way; an entry that names another game (a list
// changed behind its back) makes it build the map afresh.
class GameIndex {
 public:
  using GameList = std::vector<std::unique_ptr<Game>>;

  // Position of the first game with the number, -1 when none.
  int32_t PositionOf(const GameList& games, int32_t number);
  // The game at the end of the list was added.
  void Added(const GameList& games);
  // Games were removed, reordered or replaced.
  void Invalidate() { built_ = false; }

 private:
  void Build(const GameList& games);
  int32_t Find(int32_t number) const;
  // Keeps the first position of a number, as a search from the front finds.
  void Put(int32_t number, int32_t position, size_t games);

  // Numbers run from 1 up as games are made, so most are positions in a
  // vector (4 bytes a game); a number far beyond the count goes to the map.
  std::vector<int32_t> dense_;
  std::unordered_map<int32_t, int32_t> sparse_;
  size_t builtFor_ = 0;
  bool built_ = false;
};

}  // namespace tourney
