/*
 * Turns a game into the board options for its opening by chaining three remembered results: the
 * openings read from the book, an order of indexes into them, and a sequence number for each
 * game's group. BoardOptionsFor compares a key for each and recomputes only what has changed, the
 * openings first because the order needs their count. The group's number, moved on by the start
 * offset and wrapped, picks an entry of the order, and that entry picks the opening. The
 * remembered state is read and changed under mutex_.
 */
#include "running/OpeningPlan.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "board/OpeningBook.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "tourney/Game.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace text;
using namespace tourney;

namespace running {

namespace {

constexpr size_t kChess960Starts = 960;

}  // namespace

std::map<int32_t, size_t> OpeningPlan::PairSequences(const Tourney& tourney, int repeat, bool swap) {
  repeat = std::max(repeat, 1);
  std::vector<const Game*> games;
  for (const auto& g : tourney.Games) games.push_back(g.get());
  // Group numbers are given out in this sequence, so they follow the game numbers and not the
  // place of a game in the list.
  std::stable_sort(games.begin(), games.end(), [](const Game* a, const Game* b) { return a->Number < b->Number; });
  // Two players meet in colour-reversed games (told apart by colour without
  // swap); in swiss only within a round, so that every round takes new
  // openings.
  using Meeting = std::tuple<int32_t, int32_t, int32_t>;
  std::map<Meeting, int32_t> meetings;
  std::map<std::pair<Meeting, int32_t>, size_t> pairs;
  const bool swiss = tourney.Type == TourneyType::SWISS;
  std::map<int32_t, size_t> sequences;
  for (const Game* g : games) {
    const Meeting meeting{swap ? std::min(g->WhiteNumber, g->BlackNumber) : g->WhiteNumber,
                          swap ? std::max(g->WhiteNumber, g->BlackNumber) : g->BlackNumber, swiss ? g->Round : 0};
    const int32_t occurrence = meetings[meeting]++;
    // With repeat 2, occurrences 0 and 1 of a meeting form group 0, and 2 and 3 form group 1.
    const auto pair = std::make_pair(meeting, occurrence / repeat);
    // The size is read before the insertion, so a new group gets the next number from 0, while a
    // known one keeps its own. With swap and repeat 2, games 1: A-B, 2: B-A, 3: A-C get 0, 0, 1.
    sequences.emplace(g->Number, pairs.emplace(pair, pairs.size()).first->second);
  }
  return sequences;
}

std::vector<size_t> OpeningPlan::Order(size_t count, bool shuffle, uint32_t seed) {
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  if (!shuffle) return order;
  // Fisher-Yates on the generator's raw output: std::shuffle's use of the
  // generator differs between libraries, this does not.
  std::mt19937 generator(seed);
  // The seed fixes the result only while the loop's direction and the modulo stay as they are;
  // changing either gives games other openings.
  for (size_t i = count; i > 1; --i) std::swap(order[i - 1], order[generator() % i]);
  return order;
}

bool OpeningPlan::LoadIfChanged(const BookKey& key, Output& out) {
  if (loaded_ && key == loadedKey_) return !openings_.empty();
  // The key is remembered before loading, so a book that fails is neither read nor reported again
  // until its key changes; later calls just return false.
  loaded_ = true;
  loadedKey_ = key;
  openings_.clear();
  board::OpeningBook book;
  if (!book.Load(key.path, key.plies, key.chess960)) {
    out.Print("Can't open the opening file '%s'.\n", key.path.c_str());
    return false;
  }
  for (const auto& problem : book.Problems())
    out.Print("Opening file '%s', line %d: %s; skipped.\n", ShowControls(key.path).c_str(), problem.line,
              ShowControls(problem.text).c_str());
  openings_ = book.Openings();
  if (openings_.empty()) {
    out.Print("The opening file '%s' holds no opening.\n", key.path.c_str());
    return false;
  }
  out.Print("Opening file '%s': %zu openings.\n", key.path.c_str(), openings_.size());
  return true;
}

bool OpeningPlan::BoardOptionsFor(const Tourney& tourney, const Game& game, std::string& options, Output& output,
                                  const Settings& settings) {
  options.clear();
  const bool chess960 = settings.Variant == "fischerandom";
  const bool startPositions = chess960 && settings.OpeningFile.empty();
  if (settings.OpeningFile.empty() && !startPositions) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  const BookKey key{settings.OpeningFile, settings.OpeningPlies, Files::ModifiedTime(settings.OpeningFile),
                    Files::Size(settings.OpeningFile), chess960};
  if (!startPositions && !LoadIfChanged(key, output)) {
    output.Print("Game %d is not spooled: it has no opening.\n", game.Number);
    return false;
  }
  // Start positions are shuffled whatever OpeningShuffle says.
  const OrderKey orderKey =
      startPositions ? OrderKey{kChess960Starts, true, static_cast<uint32_t>(settings.OpeningSeed)}
                     : OrderKey{openings_.size(), settings.OpeningShuffle, static_cast<uint32_t>(settings.OpeningSeed)};
  // The order holds only indexes, so a changed book with as many openings can keep it. The count
  // is at least 1 here, which the modulo by the order's size below relies on.
  if (order_.empty() || !(orderKey == orderKey_)) {
    orderKey_ = orderKey;
    order_ = Order(orderKey.count, orderKey.shuffle, orderKey.seed);
  }
  const bool swap = settings.OpeningColours != "noswap";
  const GamesKey gamesKey{&tourney,
                          tourney.Games.size(),
                          tourney.LastGameNumber,
                          static_cast<int32_t>(tourney.Type),
                          settings.OpeningRepeat,
                          swap};
  // The initial key has a null tourney, so the first call computes the groups.
  if (!(gamesKey == gamesKey_)) {
    gamesKey_ = gamesKey;
    sequences_ = PairSequences(tourney, settings.OpeningRepeat, swap);
  }
  const auto found = sequences_.find(game.Number);
  // OpeningStart counts from 1 and wraps around the order like the groups.
  const size_t start = static_cast<size_t>(std::max(settings.OpeningStart, 1) - 1);
  // With OpeningStart 3 and 5 openings, group 4 gets 4 + 2 = 6, which wraps to entry 1 of the
  // order.
  const size_t sequence = (found == sequences_.end() ? 0 : found->second) + start % order_.size();
  if (startPositions) {
    const int number = static_cast<int>(order_[sequence % order_.size()]);
    options += "/fen='" + board::Position::Chess960Start(number).Fen() + "' ";
    return true;
  }
  const board::Opening& opening = openings_[order_[sequence % order_.size()]];
  // Positions and moves come from the board's own writing (letters, digits,
  // '/', '-' and blanks), so single quotes keep them whole for the shell.
  if (!opening.fen.empty()) options += "/fen='" + opening.fen + "' ";
  if (!opening.moves.empty()) options += "/moves='" + opening.MoveText() + "' ";
  return true;
}

}  // namespace running
