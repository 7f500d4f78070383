#include "tourney/GameIndex.h"

#include "tourney/Game.h"

namespace tourney {

int32_t GameIndex::PositionOf(const GameList& games, int32_t number) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!built_ || builtFor_ != games.size()) Build(games);
    const auto it = positions_.find(number);
    if (it == positions_.end()) return -1;
    const size_t position = static_cast<size_t>(it->second);
    if (position < games.size() && games[position]->Number == number) return it->second;
    built_ = false;
  }
  return -1;
}

void GameIndex::Added(const GameList& games) {
  if (!built_ || builtFor_ + 1 != games.size()) {
    built_ = false;
    return;
  }
  positions_.emplace(games.back()->Number, static_cast<int32_t>(games.size() - 1));
  builtFor_ = games.size();
}

void GameIndex::Build(const GameList& games) {
  positions_.clear();
  positions_.reserve(games.size());
  // The first game of a number wins, as a search from the front would find.
  for (size_t i = 0; i < games.size(); ++i) positions_.emplace(games[i]->Number, static_cast<int32_t>(i));
  builtFor_ = games.size();
  built_ = true;
}

}  // namespace tourney
