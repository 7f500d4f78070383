// Standings of the tourney: points, tie-breaks, ranks and completion state.
#include "tourney/Knockout.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <vector>

namespace tourney {

namespace {

// Positions of the players by number; -1 for numbers that name nobody.
std::vector<int32_t> PositionsByNumber(const std::vector<std::unique_ptr<Player>>& players) {
  // One slot more than there are players lets a number index directly, with slot 0 left at -1.
  // Players numbered 2 and 1, in that order, give {-1, 1, 0}.
  std::vector<int32_t> positions(players.size() + 1, -1);
  for (size_t i = 0; i < players.size(); ++i) {
    const int32_t number = players[i]->Number;
    if (number >= 1 && static_cast<size_t>(number) <= players.size()) {
      positions[number] = static_cast<int32_t>(i);
    }
  }
  return positions;
}

int32_t PositionOf(const std::vector<int32_t>& positions, int32_t number) {
  if (number < 1 || static_cast<size_t>(number) >= positions.size()) return -1;
  return positions[number];
}

// A READY game may hold another result; it still counts in GamesPlayed and Points, but is kept out
// of the tie-breaks.
bool IsDecisiveOrDraw(GameResult result) {
  return result == GameResult::WHITE_WIN || result == GameResult::BLACK_WIN || result == GameResult::DRAW;
}

}  // namespace

void Tourney::UpdateScores() {
  // Scores are current as long as changes_ still has the value noted at the last recalculation, so
  // repeated calls cost nothing.
  if (scoredAt_ != changes_) RecalculateScores();
}

bool Tourney::RecalculateScores() {
  scoredAt_ = changes_;
  // The game loop only adds to the totals, so those of an earlier run must be cleared first.
  for (auto& player : Players) player->ResetScores();
  const std::vector<int32_t> positions = PositionsByNumber(Players);
  for (const auto& game : Games) {
    if (game->Status != GameStatus::READY) continue;
    const int32_t white = PositionOf(positions, game->WhiteNumber);
    const int32_t black = PositionOf(positions, game->BlackNumber);
    if (white >= 0) {
      ++Players[white]->GamesPlayed;
      Players[white]->AddPoints(WhitePointsOf(game->Result));
    }
    if (black >= 0) {
      ++Players[black]->GamesPlayed;
      Players[black]->AddPoints(BlackPointsOf(game->Result));
    }
  }
  for (auto& player : Players) {
    // Four points in a game make 100 percent: 6 points from 2 games give 600 / 4 = 150, then 75. A
    // player without games gets 50, which also avoids dividing by zero.
    player->Percentage = player->GamesPlayed > 0 ? (player->Points * 100 / 4) / player->GamesPlayed : 50;
  }
  // The order matters from here on: tie-breaks read the final Points of every opponent, and ranks
  // read the tie-breaks. Gauntlet and knockout ranks use neither Buchholz nor Sonneborn-Berger.
  if (Type != TourneyType::GAUNTLET && Type != TourneyType::KNOCKOUT) ComputeBuchholzAndSonnebornBerger();
  if (Type == TourneyType::KNOCKOUT) {
    ComputeKnockoutRanks();
  } else {
    ComputeRanks();
  }
  if (Type == TourneyType::SWISS) AdvanceSwissRound();
  return true;
}

void Tourney::ComputeBuchholzAndSonnebornBerger() {
  // One pass over the games lists what each player scored against each
  // opponent; sorted by the pair, each pair then adds its tie-breaks once.
  // The list grows with the games, not with the square of the players (a
  // table of every pair of 10000 players would take 500 MB).
  struct Meeting {
    int32_t player;
    int32_t opponent;
    int32_t scored;
  };
  const std::vector<int32_t> positions = PositionsByNumber(Players);
  std::vector<Meeting> meetings;
  for (const auto& game : Games) {
    if (game->Status != GameStatus::READY || !IsDecisiveOrDraw(game->Result)) continue;
    const int32_t white = PositionOf(positions, game->WhiteNumber);
    const int32_t black = PositionOf(positions, game->BlackNumber);
    // Both sides must be known players, since each one's tie-break is built from the other's
    // Points.
    if (white < 0 || black < 0 || white == black) continue;
    meetings.push_back({white, black, WhitePointsOf(game->Result)});
    meetings.push_back({black, white, BlackPointsOf(game->Result)});
  }
  // Sorting puts all meetings of one pair side by side, which the grouping loop below relies on;
  // their order within the pair is irrelevant as they are summed.
  std::sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) {
    return a.player != b.player ? a.player < b.player : a.opponent < b.opponent;
  });
  for (size_t i = 0; i < meetings.size();) {
    const Meeting& first = meetings[i];
    int32_t scored = 0;
    // The inner loop advances i past the whole pair, so the outer loop has no step of its own.
    for (; i < meetings.size() && meetings[i].player == first.player && meetings[i].opponent == first.opponent; ++i)
      scored += meetings[i].scored;
    Player& player = *Players[static_cast<size_t>(first.player)];
    const int32_t opponentPoints = Players[static_cast<size_t>(first.opponent)]->Points;
    // The opponent's points count once per pair, however many games were played. Scoring 4 + 4
    // against an opponent with 10 points adds 10 to Buchholz and 8 * 10 / 4 = 20 to
    // Sonneborn-Berger.
    player.Buchholz += opponentPoints;
    player.SonnebornBerger += scored * opponentPoints / 4;
  }
}

namespace {

// The lower number settles what is still equal, so players with distinct numbers never share a
// Swiss rank.
bool IsBetterInSwiss(const Player& q, const Player& p) {
  if (q.Points != p.Points) return q.Points > p.Points;
  if (q.Buchholz != p.Buchholz) return q.Buchholz > p.Buchholz;
  if (q.SonnebornBerger != p.SonnebornBerger) return q.SonnebornBerger > p.SonnebornBerger;
  return q.Number < p.Number;
}

// There is no fallback to the number here: players equal in both values are better than neither
// and share a rank.
bool IsBetterInRoundRobin(const Player& q, const Player& p) {
  if (q.Points != p.Points) return q.Points > p.Points;
  return q.SonnebornBerger > p.SonnebornBerger;
}

bool IsBetterInGauntlet(const Player& q, const Player& p) {
  if (q.Percentage != p.Percentage) return q.Percentage > p.Percentage;
  return q.Number < p.Number;
}

}  // namespace

// A rank is one more than the count of better players, so ties leave a gap after them: 1, 2, 2, 4.
void Tourney::ComputeRanks() {
  for (auto& player : Players) {
    int32_t better = 0;
    if (Type == TourneyType::GAUNTLET) {
      // The gauntlet player is put last outright and left out of the others' comparisons, so they
      // take the ranks from 1 up to one less than the number of players.
      if (player->Number == GauntletPlayer) {
        player->Rank = static_cast<int32_t>(Players.size());
        continue;
      }
      for (const auto& other : Players) {
        if (other.get() == player.get() || other->Number == GauntletPlayer) continue;
        if (IsBetterInGauntlet(*other, *player)) ++better;
      }
    } else {
      for (const auto& other : Players) {
        if (other.get() == player.get()) continue;
        const bool isBetter =
            Type == TourneyType::SWISS ? IsBetterInSwiss(*other, *player) : IsBetterInRoundRobin(*other, *player);
        if (isBetter) ++better;
      }
    }
    player->Rank = 1 + better;
  }
}

void Tourney::ComputeKnockoutRanks() {
  // How far each player came: the last round it played, one more for the
  // champion; players out in the same round share a rank.
  const std::vector<KnockoutRound> bracket = Knockout::ReadBracket(*this);
  // Scoring a knockout also moves CurrentRound to the last round of the bracket; an empty bracket
  // leaves it alone.
  if (!bracket.empty()) CurrentRound = bracket.back().round;
  const int32_t champion = Knockout::Champion(bracket);
  std::vector<int32_t> reach(Players.size(), 0);
  const std::vector<int32_t> positions = PositionsByNumber(Players);
  for (const KnockoutRound& round : bracket) {
    for (const KnockoutMatch& match : round.matches) {
      for (int32_t number : {match.first, match.second}) {
        const int32_t position = PositionOf(positions, number);
        // Later rounds overwrite earlier ones, so the bracket must list its rounds in ascending
        // order. A number that names nobody is skipped.
        if (position >= 0) reach[static_cast<size_t>(position)] = round.round;
      }
    }
  }
  // Champion gives 0 while the final is undecided; PositionOf turns that into -1 and nobody gets
  // the extra step.
  const int32_t championPosition = PositionOf(positions, champion);
  if (championPosition >= 0) ++reach[static_cast<size_t>(championPosition)];
  // The copy is sorted because reach itself must stay aligned with Players.
  std::vector<int32_t> sorted = reach;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < Players.size(); ++i) {
    // Counts the players who came strictly further. With four players reach may be {3, 2, 1, 1}:
    // for a 1, two values lie above it, so both semifinal losers get rank 3.
    const auto further = sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), reach[i]);
    Players[i]->Rank = 1 + static_cast<int32_t>(further);
  }
}

// Moves on by at most one round per call and never past Rounds; one player failing the check holds
// the round back.
void Tourney::AdvanceSwissRound() {
  for (const auto& player : Players) {
    if (!player->HasGameInRound(CurrentRound, true)) return;
  }
  if (CurrentRound < Rounds) ++CurrentRound;
}

void Tourney::UpdateState() {
  // Needs its own answer, since with no games both flags below would stay false and the state
  // would come out as COMPLETE.
  if (Games.empty()) {
    State = TourneyState::NO_GAMES;
    return;
  }
  bool unplayed = false;
  bool unresolved = false;
  for (const auto& game : Games) {
    if (game->Status != GameStatus::READY) {
      unplayed = true;
    } else if (IsUnresolved(game->Result)) {
      unresolved = true;
    }
  }
  // An unplayed game outweighs an unresolved one, so UNRESOLVED_RESULTS appears only once every
  // game is READY.
  State =
      unplayed ? TourneyState::GAMES_TO_PLAY : (unresolved ? TourneyState::UNRESOLVED_RESULTS : TourneyState::COMPLETE);
  // A knockout with every game played goes on until its final is decided.
  if (Type == TourneyType::KNOCKOUT && State == TourneyState::COMPLETE &&
      Knockout::Champion(Knockout::ReadBracket(*this)) == 0)
    State = TourneyState::GAMES_TO_PLAY;
}

// Finds the group of tied players that covers the place, then counts through it in list order.
// With ranks 1, 2, 2, 4, place 3 picks rank 2, and the second player holding it is returned.
int32_t Tourney::PlayerAtPlace(int32_t place) const {
  int32_t rank = 0;
  for (const auto& player : Players) {
    // Keeps the highest rank not above the place; shared ranks leave gaps, so the place itself may
    // be nobody's rank.
    if (player->Rank <= place && player->Rank > rank) rank = player->Rank;
  }
  int32_t sharing = 0;
  int32_t only = 0;
  for (const auto& player : Players) {
    if (player->Rank == rank) {
      ++sharing;
      only = player->Number;
    }
  }
  if (sharing == 1) return only;
  // The first of the tied players stands at the place equal to their rank, each further one a
  // place lower.
  int32_t current = rank;
  for (const auto& player : Players) {
    if (player->Rank != rank) continue;
    if (current == place) return player->Number;
    ++current;
  }
  return 0;
}

}  // namespace tourney
