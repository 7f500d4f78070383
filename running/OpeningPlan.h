#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "board/Opening.h"

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Game;
class Tourney;
}  // namespace tourney

namespace running {

// Which opening each game plays. The opening file named by the settings is
// read when it is first needed and again when the file or the settings
// change; its broken entries are reported then, once. The games of two
// players are taken OpeningRepeat at a time (2 at first: one with each
// colour), and each such group plays the next opening: in round robins and
// gauntlets the groups are formed among the games of two players, in swiss
// among the games of a round. With OpeningColours noswap a group holds the
// games of the same white and black only. The first group takes the opening
// at OpeningStart of the order. The program owns one plan and hands it to
// spooling; spooling calls it with the tourney's mutex held, and it keeps
// its own lock for what it remembers between calls.
class OpeningPlan {
 public:
  // The board options that start the game from its opening ("/fen='...'
  // /moves='...' ", empty for the normal start or without an opening file).
  // Chess960 without an opening file: each pair takes one of the 960 start
  // positions, in an order shuffled by OpeningSeed.
  // False, with a message, when an opening file is set but gives no
  // opening: such games are not spooled. The caller holds the settings' lock.
  bool BoardOptionsFor(const tourney::Tourney& tourney, const tourney::Game& game, std::string& options,
                       platform::Output& output, const settings::Settings& settings);

  // For every game number, the position of its group among all groups of
  // the tourney, in the order of their first games' numbers; groups of
  // `repeat` games as above, with both colours in one group when `swap`.
  static std::map<int32_t, size_t> PairSequences(const tourney::Tourney& tourney, int repeat = 2, bool swap = true);
  // The order in which openings are taken: file order, or a shuffle fixed
  // by the seed (the same on every machine).
  static std::vector<size_t> Order(size_t count, bool shuffle, uint32_t seed);

 private:
  struct BookKey {
    std::string path;
    int plies = 0;
    int64_t modified = 0;
    int64_t size = 0;
    bool chess960 = false;  // its positions are read as Chess960 ones
    bool operator==(const BookKey&) const = default;
  };

  // What the pair positions were computed from: games are only added
  // (a new last number) or removed (a new count).
  struct GamesKey {
    const tourney::Tourney* tourney = nullptr;
    size_t count = 0;
    int32_t lastNumber = 0;
    int32_t type = 0;
    int repeat = 0;
    bool swap = true;
    bool operator==(const GamesKey&) const = default;
  };
  struct OrderKey {
    size_t count = 0;
    bool shuffle = false;
    uint32_t seed = 0;
    bool operator==(const OrderKey&) const = default;
  };

  bool LoadIfChanged(const BookKey& key, platform::Output& out);

  std::mutex mutex_;
  BookKey loadedKey_;
  bool loaded_ = false;
  std::vector<board::Opening> openings_;
  GamesKey gamesKey_;
  std::map<int32_t, size_t> sequences_;
  OrderKey orderKey_;
  std::vector<size_t> order_;
};

}  // namespace running
