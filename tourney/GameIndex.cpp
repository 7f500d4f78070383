/*
 * Maps game numbers to list positions and checks each hit against the list itself. A lookup builds
 * the map when it is missing or was made for another list size, and a hit that names another game
 * forces one rebuild.
 */
#include "tourney/GameIndex.h"

#include "tourney/Game.h"

namespace tourney {

int32_t GameIndex::PositionOf(const GameList& games, int32_t number) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!built_ || builtFor_ != games.size()) Build(games);
    const int32_t found = Find(number);
    if (found < 0) return -1;
    const size_t position = static_cast<size_t>(found);
    if (position < games.size() && games[position]->Number == number) return found;
    built_ = false;
  }
  return -1;
}

void GameIndex::Added(const GameList& games) {
  // Only a map that is one game short can be extended; any other gap drops it, and the next lookup
  // rebuilds.
  if (!built_ || builtFor_ + 1 != games.size()) {
    built_ = false;
    return;
  }
  Put(games.back()->Number, static_cast<int32_t>(games.size() - 1), games.size());
  builtFor_ = games.size();
}

void GameIndex::Build(const GameList& games) {
  dense_.clear();
  sparse_.clear();
  for (size_t i = 0; i < games.size(); ++i) Put(games[i]->Number, static_cast<int32_t>(i), games.size());
  builtFor_ = games.size();
  built_ = true;
}

int32_t GameIndex::Find(int32_t number) const {
  if (number >= 0 && static_cast<size_t>(number) < dense_.size() && dense_[static_cast<size_t>(number)] >= 0)
    return dense_[static_cast<size_t>(number)];
  const auto it = sparse_.find(number);
  return it == sparse_.end() ? -1 : it->second;
}

void GameIndex::Put(int32_t number, int32_t position, size_t games) {
  // The first position wins: with number 7 at positions 2 and 5, Find keeps answering 2.
  if (Find(number) >= 0) return;
  // With 100 games, numbers below 1224 go to the vector, so one huge number cannot inflate it.
  const size_t denseLimit = 2 * games + 1024;
  if (number >= 0 && static_cast<size_t>(number) < denseLimit) {
    if (static_cast<size_t>(number) >= dense_.size()) dense_.resize(static_cast<size_t>(number) + 1, -1);
    dense_[static_cast<size_t>(number)] = position;
  } else {
    sparse_.emplace(number, position);
  }
}

}  // namespace tourney
