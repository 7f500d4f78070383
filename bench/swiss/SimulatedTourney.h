/*
 * Builds a tourney once, then serves a loop over its rounds: the caller sets CurrentRound and
 * pairs, CheckRound can verify the new games, and PlayRound fills in results and refreshes the
 * scores. The set of met pairs and the random generator belong to the caller and must carry over
 * from round to round.
 */
#pragma once
// A swiss tourney of engines with random results, for the pairing benchmarks.
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline std::unique_ptr<tourney::Tourney> MakeSimulatedTourney(int players, int rounds) {
  auto tourney =
      std::make_unique<tourney::Tourney>("Bench", platform::Output::Instance(), settings::Settings::Instance());
  tourney->Type = tourney::TourneyType::SWISS;
  tourney->SubRounds = 1;
  tourney->Rounds = rounds;
  tourney->CurrentRound = 1;
  for (int i = 1; i <= players; ++i) {
    tourney::Player player;
    player.Name = "Engine" + std::to_string(i);
    player.ProgramExe = "engine";
    tourney->AddPlayerToTourney(player);
  }
  return tourney;
}

// Checks the games of the round just paired: one game (or the bye) per
// player, no pair twice.
inline bool CheckRound(const tourney::Tourney& tourney, int round, std::set<std::pair<int, int>>& met,
                       std::string& fault) {
  // Indexed by player number, which starts at 1, so slot 0 stays unused.
  std::vector<int> games(tourney.Players.size() + 1, 0);
  for (const auto& game : tourney.Games) {
    if (game->Round != round) continue;
    ++games[game->WhiteNumber];
    if (game->BlackNumber == 0) continue;
    ++games[game->BlackNumber];
    // Smaller number first, so 5-2 and 2-5 give the same key whoever has white.
    auto key = std::minmax(game->WhiteNumber, game->BlackNumber);
    // Pairs stay in the set, so checking the same round twice with it reports a repeat.
    if (!met.insert({key.first, key.second}).second) {
      fault = "repeated pairing " + std::to_string(key.first) + "-" + std::to_string(key.second);
      return false;
    }
  }
  for (size_t n = 1; n < games.size(); ++n) {
    if (games[n] != 1) {
      fault = "player " + std::to_string(n) + " has " + std::to_string(games[n]) + " games";
      return false;
    }
  }
  return true;
}

// Every game of the round gets a random result (40% white wins, 30% draws).
inline void PlayRound(tourney::Tourney& tourney, int round, std::mt19937& random) {
  std::uniform_int_distribution<int> outcome(0, 9);
  for (auto& game : tourney.Games) {
    // Finished games keep their result and use up no random number.
    if (game->Round != round || game->Status == tourney::GameStatus::READY) continue;
    const int r = outcome(random);
    game->Status = tourney::GameStatus::READY;
    // Of the ten equally likely values, 0-3 are white wins, 4-6 draws and 7-9 black wins.
    game->Result = r < 4   ? tourney::GameResult::WHITE_WIN
                   : r < 7 ? tourney::GameResult::DRAW
                           : tourney::GameResult::BLACK_WIN;
  }
  tourney.RecalculateScores();
}
