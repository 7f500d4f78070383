/*
 * Keeps an ordered index of the spooled games, built from the tourney's list on the first request
 * and cleaned of stale entries while it is read.
 */
#include "tourney/SpoolQueue.h"

#include "tourney/Game.h"
#include "tourney/Tourney.h"

namespace tourney {

void SpoolQueue::Add(const Game& game) {
  if (built_) entries_.emplace(game.SpoolOrder, game.Number);
}

Game* SpoolQueue::First(Tourney& tourney, const std::function<bool(const Game&)>& skip) {
  if (!built_) Build(tourney);
  for (auto it = entries_.begin(); it != entries_.end();) {
    Game* game = tourney.FindGame(it->second);
    // A game spooled again has a second entry, so its old one fails the order test.
    if (game == nullptr || game->Status != GameStatus::SPOOLED || game->SpoolOrder != it->first) {
      it = entries_.erase(it);
      continue;
    }
    if (!skip(*game)) return game;
    ++it;
  }
  return nullptr;
}

void SpoolQueue::Build(const Tourney& tourney) {
  entries_.clear();
  for (const auto& game : tourney.Games)
    if (game->Status == GameStatus::SPOOLED) entries_.emplace(game->SpoolOrder, game->Number);
  built_ = true;
}

}  // namespace tourney
