#include "tourney/SwissMatching.h"

#include "platform/Output.h"
#include "tourney/BlossomMatching.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace tourney {

namespace {

// Highest penalty of the rating order inside a score group, per pair.
constexpr int64_t kOrderCap = 63;
// Score differences are counted in quarter points up to this.
constexpr int64_t kScoreDifferenceCap = 64;
// Differences up to this (in quarter points) cost nothing in squares: two
// pairs half a point apart are not better than one a point apart, which
// keeps the number of pairs of different scores down.
constexpr int64_t kFreeDifference = 4;
// Beyond this many players the weights of the ranks would pass the 2^60 the
// matching takes.
constexpr size_t kMostMatchedPlayers = 8000;

// The weight units of the ranks, each above all that the lower ranks can sum
// up to over a whole round, so a higher rank always decides first.
//
// A pair of different scores costs its difference times `perDifference` plus
// one: the summed difference of the round decides first, then the number of
// such pairs.
struct Units {
  int64_t colour;
  int64_t score;
  int64_t perDifference;
  int64_t scoreCap;
  int64_t conflict;
  int64_t top;
  explicit Units(int64_t pairs) {
    colour = pairs * kOrderCap + 1;
    score = colour * (pairs + 1);
    perDifference = pairs + 1;
    scoreCap = kScoreDifferenceCap * perDifference + 1;
    conflict = score * (pairs * scoreCap + 1);
    top = conflict + score * scoreCap + colour + kOrderCap + 1;
  }
};

// The units of the second matching of a round, made once the smallest summed
// difference is known: the summed difference, then the summed squares of the
// differences beyond kFreeDifference, then the number of pairs of different
// scores, then the lower ranks as in Units. squaresBound bounds the squares of every pairing with
// the smallest sum, so no pairing of a larger sum can win on squares.
struct SpreadUnits {
  int64_t pairs;
  int64_t squares;
  int64_t sum;
  int64_t top;
  SpreadUnits(int64_t pairCount, int64_t squaresBound) : pairs(pairCount + 1) {
    const Units units(pairCount);
    squares = units.colour * (pairCount + 1);
    sum = squares * (std::max<int64_t>(squaresBound, 0) * pairs + pairCount + 1);
    top = kScoreDifferenceCap * sum + (kScoreDifferenceCap * kScoreDifferenceCap * pairs + 1) * squares + units.colour +
          kOrderCap + 1;
  }
  // Whether the weights stay below the 2^60 the matching takes.
  static bool Fit(int64_t pairCount, int64_t squaresBound) {
    using Wide = __int128;
    const Wide colour = Wide{pairCount} * kOrderCap + 1;
    const Wide squares = colour * (pairCount + 1);
    const Wide sum = squares * (Wide{squaresBound} * (pairCount + 1) + pairCount + 1);
    const Wide top = Wide{kScoreDifferenceCap} * sum +
                     (Wide{kScoreDifferenceCap} * kScoreDifferenceCap * (pairCount + 1) + 1) * squares + colour +
                     kOrderCap + 1;
    return top < (Wide{1} << 60);
  }
};

int64_t ScoreDifference(const SwissMatching::Candidate& a, const SwissMatching::Candidate& b) {
  return std::min<int64_t>(std::abs(int64_t{a.points} - b.points), kScoreDifferenceCap);
}

bool IsBye(const Game& game) { return game.BlackNumber == 0 || game.WhiteNumber == 0; }

}  // namespace

SwissMatching::SwissMatching(Tourney& tourney, Output& output)
    : tourney_(tourney), out_(output), coloursMatter_(tourney.SubRounds <= 1) {}

bool SwissMatching::Met(int32_t a, int32_t b) const {
  const Player* player = tourney_.FindByNumber(a);
  return player == nullptr || player->HasMet(b);
}

// The Dutch colour preference from the games played: the colour difference,
// else the other colour than the last game; absolute beyond a difference of
// one either way or after two games of the same colour in a row.
void SwissMatching::DescribeColours(Candidate& c) const {
  const Player& player = *tourney_.FindByNumber(c.number);
  std::vector<std::pair<int32_t, bool>> colours;  // (round, white)
  for (int32_t index : player.GameIndices) {
    const Game* game = tourney_.GameAt(index);
    if (!game || IsBye(*game) || game->Round >= tourney_.CurrentRound) continue;
    colours.emplace_back(game->Round, game->WhiteNumber == c.number);
  }
  std::stable_sort(colours.begin(), colours.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  if (colours.empty()) return;
  int32_t difference = 0;
  for (const auto& colour : colours) difference += colour.second ? 1 : -1;
  const bool lastWhite = colours.back().second;
  const bool lastTwoAlike = colours.size() >= 2 && colours[colours.size() - 2].second == lastWhite;
  if (std::abs(difference) >= 2) {
    c.want = difference > 0 ? -1 : 1;
    c.strength = 3;
  } else if (lastTwoAlike) {
    c.want = lastWhite ? -1 : 1;
    c.strength = 3;
  } else if (difference != 0) {
    c.want = difference > 0 ? -1 : 1;
    c.strength = 2;
  } else {
    c.want = lastWhite ? -1 : 1;
    c.strength = 1;
  }
}

// Players without a game in the current round, best first: points, then
// rating, then number.
std::vector<SwissMatching::Candidate> SwissMatching::Candidates() const {
  std::vector<Candidate> field;
  for (const auto& player : tourney_.Players) {
    if (player->HasGameInRound(tourney_.CurrentRound, false)) continue;
    Candidate c;
    c.number = player->Number;
    c.points = player->Points;
    c.rating = player->Rating;
    if (coloursMatter_) DescribeColours(c);
    field.push_back(c);
  }
  std::sort(field.begin(), field.end(), [](const Candidate& x, const Candidate& y) {
    if (x.points != y.points) return x.points > y.points;
    if (x.rating != y.rating) return x.rating > y.rating;
    return x.number < y.number;
  });
  return field;
}

void SwissMatching::AssignGroups(std::vector<Candidate>& field) {
  for (size_t i = 0, start = 0; i < field.size(); ++i) {
    if (i > 0 && field[i].points != field[i - 1].points) start = i;
    field[i].group = i == 0 ? 0 : field[i - 1].group + (start == i ? 1 : 0);
    field[i].place = static_cast<int32_t>(i - start);
  }
  for (size_t i = field.size(); i-- > 0;)
    field[i].groupSize =
        i + 1 < field.size() && field[i + 1].group == field[i].group ? field[i + 1].groupSize : field[i].place + 1;
}

bool SwissMatching::FirstGetsWhite(const Candidate& a, const Candidate& b, int32_t& unmet) {
  unmet = 0;
  if (a.want != 0 && a.want == b.want) {
    unmet = 1;
    // The stronger wish is kept; between equals the higher-ranked player's.
    const bool aKeeps = a.strength >= b.strength;
    return aKeeps ? a.want > 0 : b.want < 0;
  }
  if (a.want != 0) return a.want > 0;
  if (b.want != 0) return b.want < 0;
  // Nobody wishes (the first round): colours alternate down the boards.
  return (a.group + a.place) % 2 == 0;
}

bool SwissMatching::PairsAll(const std::vector<Candidate>& field, int32_t without) const {
  std::vector<BlossomMatching::Edge> edges;
  const int32_t n = static_cast<int32_t>(field.size());
  for (int32_t i = 0; i < n; ++i) {
    if (i == without) continue;
    for (int32_t j = i + 1; j < n; ++j)
      if (j != without && !Met(field[i].number, field[j].number)) edges.push_back({i, j, 0});
  }
  const int32_t players = n - (without >= 0 ? 1 : 0);
  return BlossomMatching::MaximumCardinality(n, edges) * 2 == players;
}

// The lowest-ranked player who has had no bye and without whom the others can
// all be paired; failing that, the lowest-ranked such player at all.
int32_t SwissMatching::ChooseBye(const std::vector<Candidate>& field) const {
  for (bool hadByeToo : {false, true}) {
    for (int32_t i = static_cast<int32_t>(field.size()); i-- > 0;) {
      const bool hadBye = Met(field[i].number, 0);
      if (hadBye != hadByeToo) continue;
      if (PairsAll(field, i)) return i;
    }
  }
  return -1;
}

bool SwissMatching::AnyPairing() const {
  const std::vector<Candidate> field = Candidates();
  if (field.size() % 2 != 0) return ChooseBye(field) >= 0;
  return PairsAll(field, -1);
}

bool SwissMatching::IsLastRound() const { return tourney_.Rounds > 0 && tourney_.CurrentRound >= tourney_.Rounds; }

// In the last round a player above half the points he could have made may
// be given a colour against an absolute wish, so that the leaders meet each
// other rather than players far below them.
bool SwissMatching::MayBreakAbsoluteWish(const Candidate& c) const {
  const int64_t possible = int64_t{4} * (tourney_.CurrentRound - 1);
  return IsLastRound() && int64_t{2} * c.points > possible;
}

bool SwissMatching::IsConflict(const Candidate& a, const Candidate& b) const {
  if (!coloursMatter_ || a.strength != 3 || b.strength != 3 || a.want != b.want) return false;
  return !(MayBreakAbsoluteWish(a) && MayBreakAbsoluteWish(b));
}

std::vector<int32_t> SwissMatching::Match(const std::vector<Candidate>& field, bool allowConflicts,
                                          int64_t squaresBound) const {
  const int32_t n = static_cast<int32_t>(field.size());
  const Units units(n / 2);
  const SpreadUnits spread(n / 2, squaresBound);
  const bool bySpread = squaresBound >= 0;
  std::vector<BlossomMatching::Edge> edges;
  edges.reserve(static_cast<size_t>(n) * static_cast<size_t>(n) / 2);
  for (int32_t i = 0; i < n; ++i) {
    const Candidate& a = field[i];
    for (int32_t j = i + 1; j < n; ++j) {
      const Candidate& b = field[j];
      if (Met(a.number, b.number)) continue;
      const bool conflict = IsConflict(a, b);
      if (conflict && !allowConflicts) continue;
      int32_t unmet = 0;
      if (coloursMatter_) FirstGetsWhite(a, b, unmet);
      const int64_t difference = ScoreDifference(a, b);
      int64_t order;
      if (a.group == b.group) {
        const int64_t distance = b.place - a.place;
        order = std::abs(distance - a.groupSize / 2);
      } else {
        // A player floating down should be the last of his group and meet the first of the other.
        order = (a.groupSize - 1 - a.place) + b.place;
      }
      const int64_t lower = unmet * units.colour + std::min(order, kOrderCap);
      int64_t weight;
      if (bySpread) {
        const int64_t mixed = difference == 0 ? 0 : 1;
        const int64_t beyond = std::max<int64_t>(difference - kFreeDifference, 0);
        weight =
            spread.top - (difference * spread.sum + (beyond * beyond * spread.pairs + mixed) * spread.squares + lower);
      } else {
        const int64_t scoreCost = difference == 0 ? 0 : difference * units.perDifference + 1;
        weight = units.top - ((conflict ? units.conflict : 0) + scoreCost * units.score + lower);
      }
      edges.push_back({i, j, weight});
    }
  }
  return BlossomMatching::MaximumWeightPerfect(n, edges);
}

// The round pairs with the smallest summed score difference first. Among the
// pairings of that sum, the one with the smallest sum of squared differences
// (beyond a point) is then sought: a chain of floats to the next score group
// costs the same sum as one long jump but far less in squares, so floaters
// go to the neighbouring group.
std::vector<int32_t> SwissMatching::MatchRound(const std::vector<Candidate>& field) const {
  std::vector<int32_t> mate = Match(field, false, -1);
  if (mate.empty()) return Match(field, true, -1);
  int64_t summed = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(field.size()); ++i)
    if (mate[i] > i) summed += ScoreDifference(field[i], field[mate[i]]);
  if (summed == 0) return mate;
  // Every pairing of that sum has at most sum x largest difference in squares.
  int32_t highest = field.front().points, lowest = field.front().points;
  for (const Candidate& c : field) {
    highest = std::max(highest, c.points);
    lowest = std::min(lowest, c.points);
  }
  const int64_t largest = std::min<int64_t>(int64_t{highest} - lowest, kScoreDifferenceCap);
  const int64_t squaresBound = summed * largest;
  if (!SpreadUnits::Fit(static_cast<int64_t>(field.size() / 2), squaresBound)) return mate;
  std::vector<int32_t> spread = Match(field, false, squaresBound);
  return spread.empty() ? mate : spread;
}

bool SwissMatching::PairRound() {
  std::vector<Candidate> field = Candidates();
  const int32_t round = tourney_.CurrentRound;
  if (field.empty()) {
    out_.Print("Nobody is left to pair in round %d.\n", round);
    return false;
  }
  if (field.size() > kMostMatchedPlayers) {
    out_.Print(
        "Round %d has %zu players to pair; SwissSystem matching pairs at most %zu. "
        "Use SwissSystem brackets.\n",
        round, field.size(), kMostMatchedPlayers);
    return false;
  }
  int32_t bye = -1;
  if (field.size() % 2 != 0) {
    bye = ChooseBye(field);
    if (bye < 0) {
      out_.Print("Round %d can't be paired without a repeated game.\n", round);
      return false;
    }
  }
  const Candidate byePlayer = bye >= 0 ? field[bye] : Candidate{};
  if (bye >= 0) field.erase(field.begin() + bye);
  AssignGroups(field);

  if (field.empty()) {
    if (bye >= 0) tourney_.AddByeGames(byePlayer.number, round);
    return bye >= 0;
  }
  const std::vector<int32_t> mate = MatchRound(field);
  if (mate.empty()) {
    out_.Print("Round %d can't be paired without a repeated game.\n", round);
    return false;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(field.size()); ++i) {
    const int32_t j = mate[i];
    if (j < i) continue;
    int32_t unmet = 0;
    const bool firstWhite = !coloursMatter_ || FirstGetsWhite(field[i], field[j], unmet);
    const int32_t white = firstWhite ? field[i].number : field[j].number;
    const int32_t black = firstWhite ? field[j].number : field[i].number;
    tourney_.AddPairGames(white, black, round);
  }
  if (bye >= 0) tourney_.AddByeGames(byePlayer.number, round);
  return true;
}

}  // namespace tourney
