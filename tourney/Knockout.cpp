/*
 * Runs a knockout by rebuilding the bracket from the tourney's games on each call and adding the
 * games that are due. Advance creates round 1 from the seeds, or reads the latest round through
 * ReadBracket and then adds tie-breaks, waits, finishes or pairs neighbouring winners. The order
 * in which games are created carries the bracket from round to round, so reordering the games
 * changes who meets whom.
 */
#include "tourney/Knockout.h"

#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "tourney/Tourney.h"

#include <algorithm>

using namespace platform;
using namespace text;

namespace tourney {

bool KnockoutMatch::NeedsTieBreak(int32_t subRounds) const {
  // Until the planned sub-rounds are all there a level score is no reason for a tie-break. With
  // SubRounds 2, one finished drawn game is not enough; a setting below 1 counts as 1.
  return finished && !IsBye() && games >= std::max(subRounds, 1) && firstPoints == secondPoints;
}

namespace Knockout {

int32_t BracketSize(int32_t players) {
  // 5 players go 2, 4, 8 and get 8 slots.
  int32_t size = 2;
  while (size < players) size *= 2;
  return size;
}

int32_t RoundCount(int32_t players) {
  int32_t rounds = 1;
  // Doubles in step with BracketSize: 5 players pass sizes 2 and 4, which makes 3 rounds.
  for (int32_t size = 2; size < players; size *= 2) ++rounds;
  return rounds;
}

std::vector<int32_t> SlotOrder(int32_t size) {
  // Each doubling puts beside every seed s its partner (size + 1 - s).
  std::vector<int32_t> order{1};
  // For size 4 the order grows from 1 to 1 2 and then to 1 4 2 3. In each pair the better seed
  // comes first, which CreateFirstRound relies on.
  for (int32_t width = 2; width <= size; width *= 2) {
    std::vector<int32_t> next;
    for (int32_t seed : order) {
      next.push_back(seed);
      next.push_back(width + 1 - seed);
    }
    order = std::move(next);
  }
  return order;
}

std::vector<int32_t> Seeds(const Tourney& tourney) {
  std::vector<const Player*> players;
  for (const auto& player : tourney.Players) players.push_back(player.get());
  std::stable_sort(players.begin(), players.end(), [](const Player* a, const Player* b) {
    if (a->Rating != b->Rating) return a->Rating > b->Rating;
    return a->Number < b->Number;
  });
  std::vector<int32_t> numbers;
  for (const Player* player : players) numbers.push_back(player->Number);
  return numbers;
}

std::vector<KnockoutRound> ReadBracket(const Tourney& tourney) {
  std::vector<KnockoutRound> bracket;
  for (const auto& game : tourney.Games) {
    if (game->Round < 1) continue;
    auto round = std::find_if(bracket.begin(), bracket.end(),
                              [&](const KnockoutRound& known) { return known.round == game->Round; });
    if (round == bracket.end()) {
      bracket.push_back({game->Round, {}});
      round = bracket.end() - 1;
    }
    const int32_t white = game->WhiteNumber;
    const int32_t black = game->BlackNumber;
    auto match = std::find_if(round->matches.begin(), round->matches.end(), [&](const KnockoutMatch& known) {
      // The return game with colours swapped belongs to the same match, so both orders of the pair
      // are compared.
      return (known.first == white && known.second == black) || (known.first == black && known.second == white);
    });
    if (match == round->matches.end()) {
      // A match starts as finished, and a single open game below clears the flag for good.
      round->matches.push_back({.first = white, .second = black, .finished = true});
      match = round->matches.end() - 1;
    }
    ++match->games;
    if (game->Status != GameStatus::READY || IsUnresolved(game->Result)) {
      match->finished = false;
      continue;
    }
    // Points follow the player, not the colour: in a return game the match's first player has
    // black.
    const bool firstIsWhite = match->first == white;
    match->firstPoints += firstIsWhite ? WhitePointsOf(game->Result) : BlackPointsOf(game->Result);
    match->secondPoints += firstIsWhite ? BlackPointsOf(game->Result) : WhitePointsOf(game->Result);
  }
  std::sort(bracket.begin(), bracket.end(),
            [](const KnockoutRound& a, const KnockoutRound& b) { return a.round < b.round; });
  // The same minimum as in NeedsTieBreak, so a finished match with enough games has either a
  // winner or a tie-break due.
  const int32_t needed = std::max(tourney.SubRounds, 1);
  for (KnockoutRound& round : bracket) {
    for (KnockoutMatch& match : round.matches) {
      if (!match.finished) continue;
      if (match.IsBye()) {
        match.winner = match.first;
      } else if (match.games >= needed && match.firstPoints != match.secondPoints) {
        match.winner = match.firstPoints > match.secondPoints ? match.first : match.second;
      }
    }
  }
  return bracket;
}

int32_t Champion(const std::vector<KnockoutRound>& bracket) {
  if (bracket.empty() || bracket.back().matches.size() != 1) return 0;
  // A lone round-1 match is the final only when the field is two players.
  return bracket.back().matches.front().winner;
}

namespace {

void CreateFirstRound(Tourney& tourney, Output& out) {
  const std::vector<int32_t> seeds = Seeds(tourney);
  const int32_t players = static_cast<int32_t>(seeds.size());
  const std::vector<int32_t> slots = SlotOrder(BracketSize(players));
  tourney.Rounds = RoundCount(players);
  tourney.CurrentRound = 1;
  out.Print("Creating knockout round 1 of %d...\n", tourney.Rounds);
  for (size_t slot = 0; slot + 1 < slots.size(); slot += 2) {
    // Seeds count from 1 and the vector from 0. The better seed of a pair lies in the upper half
    // of the bracket, so it exists even when its partner does not: with 5 players seeds 1, 2 and 3
    // get byes and 4 meets 5.
    const int32_t better = seeds[static_cast<size_t>(slots[slot] - 1)];
    // The top seeds face the empty slots: their byes.
    if (slots[slot + 1] > players) {
      tourney.AddByeGames(better, 1);
    } else {
      tourney.AddPairGames(better, seeds[static_cast<size_t>(slots[slot + 1] - 1)], 1);
    }
  }
}

}  // namespace

Step Advance(Tourney& tourney, Output& out) {
  if (tourney.Players.size() < 2) {
    out.Print("Too few players. At least 2 needed.\n");
    return Step::TooFewPlayers;
  }
  if (tourney.Games.empty()) {
    CreateFirstRound(tourney, out);
    return Step::Created;
  }
  const std::vector<KnockoutRound> bracket = ReadBracket(tourney);
  const KnockoutRound& current = bracket.back();
  tourney.CurrentRound = current.round;
  bool created = false;
  bool decided = true;
  for (const KnockoutMatch& match : current.matches) {
    if (match.NeedsTieBreak(tourney.SubRounds)) {
      out.Print("Round %d: %s - %s is level; a tie-break pair is added.\n", current.round,
                ShowControls(tourney.PlayerName(match.first)).c_str(),
                ShowControls(tourney.PlayerName(match.second)).c_str());
      // Two games with colours swapped, numbered on from those played: after 2 games come 3 and 4.
      // If the match is still level once they are finished, the next call adds another pair.
      tourney.AddGame(match.first, match.second, current.round, match.games + 1);
      tourney.AddGame(match.second, match.first, current.round, match.games + 2);
      created = true;
    }
    if (match.winner == 0) decided = false;
  }
  // Checked before the undecided case, because a level match has no winner either and would
  // otherwise be reported as waiting.
  if (created) return Step::Created;
  if (!decided) return Step::Waiting;
  if (current.matches.size() <= 1) return Step::Finished;
  const int32_t next = current.round + 1;
  tourney.CurrentRound = next;
  // Only ever raised, so a larger planned number of rounds stays.
  if (tourney.Rounds < next) tourney.Rounds = next;
  out.Print("Creating knockout round %d of %d...\n", next, tourney.Rounds);
  // The upper match of two holds the better seed: its winner has white first.
  for (size_t i = 0; i + 1 < current.matches.size(); i += 2)
    tourney.AddPairGames(current.matches[i].winner, current.matches[i + 1].winner, next);
  return Step::Created;
}

}  // namespace Knockout

}  // namespace tourney
