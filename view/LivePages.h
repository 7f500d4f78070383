#pragma once

#include <string>
#include <vector>

#include "view/LiveGame.h"
#include "view/LiveSnapshot.h"

namespace view {

// A game in play as a page shows it: what the Runner knows and what its
// board's debug file last said (nothing before the first move).
struct GameInPlayView {
  int32_t number = 0;
  std::string white, black;
  int64_t secondsPlayed = 0;
  std::optional<LivePosition> position;
};

// The live view's answers, made from a snapshot and the games in play. Every
// text from outside (names, engine output, PGN text) is escaped here.
namespace LivePages {

// `query` is added to every link ("?token=..." or empty).
std::string Home(const LiveSnapshot& snapshot, const std::vector<GameInPlayView>& games, const std::string& query);
std::string SprtPage(const LiveSnapshot& snapshot, const std::string& query);
std::string StandingsJson(const LiveSnapshot& snapshot);
std::string GamesJson(const LiveSnapshot& snapshot, const std::vector<GameInPlayView>& games);
std::string SprtJson(const LiveSnapshot& snapshot);

std::string Escape(const std::string& text);
// "1:02:03" or "2:03" of milliseconds.
std::string Clock(int64_t ms);

}  // namespace LivePages

}  // namespace view
