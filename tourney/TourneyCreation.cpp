// Game creation of the tourney: round robin, gauntlet and pair games.
#include "platform/Output.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <chrono>
#include <random>

using namespace platform;
using namespace text;

namespace tourney {

// Circle method: players i and j meet in round i + j - 1, wrapped into 1 to size - 1, so nobody
// plays twice in a round. The braces hold round, black, white in that order. With 4 players, round
// 1 pairs 2-3 and 1-4.
std::vector<RoundRobinPairing> RoundRobinTable(int32_t n) {
  std::vector<RoundRobinPairing> table;
  if (n <= 1) return table;
  if (n == 2) {
    table.push_back({1, 2, 1});
    return table;
  }
  // For odd n the phantom's pairings are never added, so whoever would meet it sits that round
  // out.
  const int32_t size = (n % 2 == 1) ? n + 1 : n;  // player `size` is a phantom for odd n
  for (int32_t i = 1; i <= size - 2; ++i) {
    for (int32_t j = i + 1; j <= size - 1; ++j) {
      int32_t round = i + j - 1;
      if (round > size - 1) round -= size - 1;
      if ((j - i) % 2 == 1) {
        table.push_back({round, j, i});
      } else {
        table.push_back({round, i, j});
      }
    }
  }
  // The last player of an even field fills the gap in each round: player k meets it in round 2k -
  // 1, wrapped. For n = 4 the rounds are 1, 3, then 5 - 4 + 1 = 2. Its colour alternates with the
  // parity of the round.
  if (n % 2 == 0) {
    int32_t round = 1;
    for (int32_t k = 1; k <= n - 1; ++k) {
      if (round % 2 == 1) {
        table.push_back({round, size, k});
      } else {
        table.push_back({round, k, size});
      }
      round += 2;
      if (round > n) round = round - n + 1;
    }
  }
  return table;
}

void Tourney::ClearGames() { RemoveAllGames(); }

bool Tourney::CreateRRGames() {
  Out().Print("Creating Round Robin games...\n");
  ClearGames();
  const int32_t count = static_cast<int32_t>(Players.size());
  const std::vector<RoundRobinPairing> table = RoundRobinTable(count);
  Rounds = (count % 2 == 1) ? count : count - 1;
  // The table's numbers go to AddGame as player numbers, so the players must be numbered 1 to
  // count.
  for (const RoundRobinPairing& pairing : table) {
    if (SubRounds < 2) {
      AddGame(pairing.white, pairing.black, pairing.round, 1);
      continue;
    }
    for (int32_t s = 1; s <= SubRounds; ++s) {
      if (s % 2 == 1) {
        AddGame(pairing.white, pairing.black, pairing.round, s);
      } else {
        AddGame(pairing.black, pairing.white, pairing.round, s);
      }
    }
  }
  Out().Print("ready.\n");
  return true;
}

namespace {

// Draws the starting colours of a gauntlet with an odd number of rounds.
std::mt19937& ColourDraw() {
  // Seeded from the clock once, at the first draw; later calls continue the same sequence.
  static std::mt19937 generator(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

// All refusals come before ClearGames, so a word that names nobody leaves the old games,
// GauntletPlayer and Rounds untouched.
bool Tourney::CreateGauntletGames(const std::string& word) {
  Output& out = Out();
  if (Type != TourneyType::GAUNTLET) {
    out.Print("Tourney type not Gauntlet.\n");
    return false;
  }
  if (Players.size() < 2) {
    out.Print("Too few players. At least 2 needed.\n");
    return false;
  }
  int32_t gauntlet = TextToInt(word);
  if (gauntlet == 0) gauntlet = FindTourneyPlayer(word);
  // A number that names no tourney player would make games with nobody.
  if (gauntlet == 0 || FindByNumber(gauntlet) == nullptr) {
    out.Print("I don't know which player you refer to by '%s'.\n", word.c_str());
    return false;
  }
  GauntletPlayer = gauntlet;
  if (Rounds == 0) {
    Rounds = 2;
    out.Print("Setting Rounds = 2.\n");
  }
  out.Print("Creating Gauntlet games...");
  ClearGames();
  std::vector<int32_t> opponents;
  for (const auto& player : Players) {
    if (player->Number != gauntlet) opponents.push_back(player->Number);
  }
  for (int32_t opponent : opponents) {
    bool gauntletWhite = true;
    // With even Rounds colours balance and no draw is made. With 3 rounds an even draw gives the
    // gauntlet player black, white, black.
    if (Rounds % 2 == 1 && ColourDraw()() % 2 == 0) gauntletWhite = false;
    for (int32_t round = 1; round <= Rounds; ++round) {
      if (gauntletWhite) {
        AddGame(gauntlet, opponent, round, 1);
      } else {
        AddGame(opponent, gauntlet, round, 1);
      }
      gauntletWhite = !gauntletWhite;
    }
  }
  return true;
}

void Tourney::AddPairGames(int32_t first, int32_t second, int32_t round) {
  for (int32_t s = 1; s <= SubRounds; ++s) {
    if (s % 2 == 1) {
      AddGame(first, second, round, s);
    } else {
      AddGame(second, first, round, s);
    }
  }
}

void Tourney::AddByeGames(int32_t player, int32_t round) {
  for (int32_t s = 1; s <= std::max(SubRounds, 1); ++s) {
    AddGame(player, 0, round, s);
    // Relies on AddGame having just appended the bye at the end of the list. The player holds the
    // white side, so a white win credits the player.
    Game& game = *Games.back();
    game.Finish(GameResult::WHITE_WIN);
  }
}

}  // namespace tourney
