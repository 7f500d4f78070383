/*
 * Turns the games into a square bit table, one row per player number, which HaveMet reads with a
 * single lookup. The table is a snapshot: games added later count only after another Build.
 */
#include "tourney/MeetingIndex.h"

#include "tourney/Tourney.h"

#include <algorithm>

namespace tourney {

void MeetingIndex::Build(const Tourney& tourney) {
  int32_t players = static_cast<int32_t>(tourney.Players.size());
  // Numbers in the games can exceed the player count, so the table is sized by the highest one.
  for (const auto& game : tourney.Games) players = std::max({players, game->WhiteNumber, game->BlackNumber});
  players_ = players;
  // The extra word holds bit 64 when there are 64 players.
  rowWords_ = static_cast<size_t>(players) / 64 + 1;
  met_.assign(rowWords_ * (static_cast<size_t>(players) + 1), 0);
  auto mark = [this](int32_t a, int32_t b) {
    met_[static_cast<size_t>(a) * rowWords_ + static_cast<size_t>(b) / 64] |= uint64_t{1} << (b % 64);
  };
  for (int32_t n = 0; n <= players; ++n) mark(n, n);
  for (const auto& game : tourney.Games) {
    if (game->Status != GameStatus::READY) continue;
    if (game->WhiteNumber < 0 || game->BlackNumber < 0) continue;
    mark(game->WhiteNumber, game->BlackNumber);
    mark(game->BlackNumber, game->WhiteNumber);
  }
}

bool MeetingIndex::HaveMet(int32_t a, int32_t b) const {
  if (a == b) return true;
  // Numbers outside the table have no row to read.
  if (a < 0 || b < 0 || a > players_ || b > players_) return false;
  return (met_[static_cast<size_t>(a) * rowWords_ + static_cast<size_t>(b) / 64] >> (b % 64)) & 1;
}

}  // namespace tourney
