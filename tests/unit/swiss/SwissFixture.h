#pragma once
// A swiss tourney built in memory for the pairing tests.
#include <gtest/gtest.h>

#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/SwissPairer.h"
#include "tourney/Tourney.h"

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Gives a swiss tourney of the given rounds the players E1 ... E<players>.
inline void AddSimulatedPlayers(tourney::Tourney& t, int players, int rounds) {
  t.Type = tourney::TourneyType::SWISS;
  t.Rounds = rounds;
  for (int i = 1; i <= players; ++i) {
    tourney::Player player;
    player.Name = "E" + std::to_string(i);
    player.ProgramExe = "engine";
    t.AddPlayerToTourney(player);
  }
}

// Plays the game: 40% white wins, 30% draws, 30% black wins.
inline void FinishAtRandom(tourney::Game& game, std::mt19937& random) {
  game.Status = tourney::GameStatus::READY;
  const int r = static_cast<int>(random() % 10);
  game.Result = r < 4   ? tourney::GameResult::WHITE_WIN
                : r < 7 ? tourney::GameResult::DRAW
                        : tourney::GameResult::BLACK_WIN;
}

class SwissFixture : public ::testing::Test {
 protected:
  void AddPlayers(int count) {
    for (int i = 1; i <= count; ++i) {
      tourney::Player player;
      player.Name = "P" + std::to_string(tourney.Players.size() + 1);
      player.ProgramExe = "engine";
      tourney.AddPlayerToTourney(player);
    }
  }

  // A finished game of the given round.
  void Play(int32_t white, int32_t black, tourney::GameResult result, int32_t round = 1) {
    tourney.AddGame(white, black, round, 1);
    tourney::Game& game = *tourney.Games.back();
    game.Status = tourney::GameStatus::READY;
    game.Result = result;
  }

  void SetPoints(const std::vector<int32_t>& points) {
    for (size_t i = 0; i < points.size(); ++i) tourney.Players[i]->Points = points[i];
  }

  // The player numbers of each bracket along the chain.
  std::vector<std::vector<int32_t>> ChainNumbers() const {
    std::vector<std::vector<int32_t>> chain;
    for (const tourney::Bracket* b = pairer.Chain().First(); b; b = b->Next) {
      std::vector<int32_t> numbers;
      for (const tourney::BracketEntry& e : b->Entries) numbers.push_back(e.PlayerNumber);
      chain.push_back(numbers);
    }
    return chain;
  }

  // (white, black) of the games of a round, in creation order.
  std::vector<std::pair<int32_t, int32_t>> GamesOfRound(int32_t round) const {
    std::vector<std::pair<int32_t, int32_t>> games;
    for (const auto& g : tourney.Games)
      if (g->Round == round) games.emplace_back(g->WhiteNumber, g->BlackNumber);
    return games;
  }

  platform::Output output;
  tourney::Tourney tourney{"Swiss", output, settings::Settings::Instance()};
  tourney::SwissPairer pairer{tourney, output};
};
