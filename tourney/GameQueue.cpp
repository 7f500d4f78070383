/*
 * Hands out games of one status from an ordered set that is filled on first use and cleaned lazily
 * as First walks it.
 */
#include "tourney/GameQueue.h"

#include "tourney/Tourney.h"

namespace tourney {

void GameQueue::Add(const Game& game) {
  // Before the set is built nothing is entered, since Build will collect the game from the list.
  if (built_ && game.Status == status_) entries_.emplace(key_(game), game.Number);
}

Game* GameQueue::First(Tourney& tourney, const std::function<bool(const Game&)>& skip) {
  if (!built_) Build(tourney);
  for (auto it = entries_.begin(); it != entries_.end();) {
    Game* game = tourney.FindGame(it->second);
    if (game == nullptr || game->Status != status_ || key_(*game) != it->first) {
      it = entries_.erase(it);
      continue;
    }
    // A skipped game keeps its entry for later calls.
    if (!skip(*game)) return game;
    ++it;
  }
  return nullptr;
}

void GameQueue::Build(const Tourney& tourney) {
  entries_.clear();
  for (const auto& game : tourney.Games)
    if (game->Status == status_) entries_.emplace(key_(*game), game->Number);
  built_ = true;
}

}  // namespace tourney
