/*
 * Keeps one player's standings and the positions of its games, and works out from those games its
 * colour wish, whom it has met and which rounds it has played. Games are held as positions in the
 * owner's game list, so the answers about games come through Owner and treat a position without a
 * game as nothing played. GameIndices is the primary record, and gamesByOpponent_ is an index
 * derived from it that has to follow each change of positions or numbers. After ReadRecord the
 * index is not filled, so RebuildOpponentIndex must run once Owner and its games are in place,
 * before HasMet is asked.
 */
#include "tourney/Player.h"

#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "tourney/FileRecord.h"
#include "tourney/Game.h"
#include "tourney/Tourney.h"

#include <algorithm>

using namespace platform;
using namespace text;

namespace tourney {

Player::~Player() = default;

namespace {

const Game* GameOf(const Tourney* owner, int32_t index) { return owner == nullptr ? nullptr : owner->GameAt(index); }

}  // namespace

// False means black or no game at all, so callers that count colours first drop the positions
// where OpponentIn gives 0.
bool Player::IsWhiteIn(int32_t gameIndex) const {
  const Game* game = GameOf(Owner, gameIndex);
  return game != nullptr && game->WhiteNumber == Number;
}

// 0 stands both for a bye and for a missing game. A player who is not white is taken to be black,
// without a check that it is in the game.
int32_t Player::OpponentIn(int32_t gameIndex) const {
  const Game* game = GameOf(Owner, gameIndex);
  if (game == nullptr) return 0;
  return game->WhiteNumber == Number ? game->BlackNumber : game->WhiteNumber;
}

// The game must already be in the owner's list, because its opponent is looked up here. The
// position is stored first since UpdateColourPreference counts the new game through GameIndices.
// Without an owner only the position is kept.
void Player::RecordGame(int32_t gameIndex) {
  GameIndices.push_back(gameIndex);
  if (Owner == nullptr) return;
  if (GameOf(Owner, gameIndex) != nullptr) {
    gamesByOpponent_[OpponentIn(gameIndex)].push_back(gameIndex);
  }
  if (Owner->Type == TourneyType::SWISS) UpdateColourPreference(gameIndex);
}

// Only the last real game is passed on, because UpdateColourPreference counts the whole history
// itself and needs the newest game just to break a tie. With byes alone the wish stays as it was.
void Player::RecomputeColourPreference() {
  for (auto it = GameIndices.rbegin(); it != GameIndices.rend(); ++it) {
    if (OpponentIn(*it) == 0) continue;  // a bye, or no game
    UpdateColourPreference(*it);
    return;
  }
}

// A bye (a game against number 0) has no colour.
void Player::UpdateColourPreference(int32_t newGameIndex) {
  if (OpponentIn(newGameIndex) == 0) return;
  std::vector<int32_t> played;
  for (int32_t index : GameIndices)
    if (OpponentIn(index) != 0) played.push_back(index);
  int32_t whites = 0;
  for (int32_t index : played) {
    if (IsWhiteIn(index)) ++whites;
  }
  const int32_t blacks = static_cast<int32_t>(played.size()) - whites;
  // The constants are named for the colour the player has had too often, while their parity tells
  // the colour wanted next. With 3 whites and 1 black the result is AbsoluteWhite, an even value,
  // so black is due.
  if (whites >= blacks + 2) {
    ColourPreference = ColourWish::AbsoluteWhite;
    return;
  }
  if (blacks >= whites + 2) {
    ColourPreference = ColourWish::AbsoluteBlack;
    return;
  }
  const size_t count = played.size();
  // Three games in a row with one colour are absolute even when the totals are close: black,
  // black, white, white, white is 3 to 2, yet gives AbsoluteWhite. This relies on GameIndices
  // being in playing order.
  if (count >= 3) {
    int32_t lastWhites = 0;
    for (size_t i = count - 3; i < count; ++i) {
      if (IsWhiteIn(played[i])) ++lastWhites;
    }
    if (lastWhites == 3) {
      ColourPreference = ColourWish::AbsoluteWhite;
      return;
    }
    if (lastWhites == 0) {
      ColourPreference = ColourWish::AbsoluteBlack;
      return;
    }
  }
  // The totals now differ by one at most. When equal, the latest game decides, so white then black
  // gives MildBlack; white, black, white leaves 2 to 1 and gives StrongWhite.
  if (whites == blacks) {
    ColourPreference = IsWhiteIn(newGameIndex) ? ColourWish::MildWhite : ColourWish::MildBlack;
  } else {
    ColourPreference = whites > blacks ? ColourWish::StrongWhite : ColourWish::StrongBlack;
  }
}

// Removing a game moves the later ones down a place, so players who were not in it need this call
// too. Forgetting 5 turns positions 2, 5, 7 into 2, 6. The same shift is applied to the opponent
// index to keep both in step.
void Player::ForgetGame(int32_t gameIndex) {
  auto forget = [gameIndex](std::vector<int32_t>& indices) {
    indices.erase(std::remove(indices.begin(), indices.end(), gameIndex), indices.end());
    for (int32_t& index : indices) {
      if (index > gameIndex) --index;
    }
  };
  forget(GameIndices);
  for (auto it = gamesByOpponent_.begin(); it != gamesByOpponent_.end();) {
    forget(it->second);
    // Opponents with no games left are dropped from the map; erase hands back the next iterator,
    // as the old one is no longer valid.
    it = it->second.empty() ? gamesByOpponent_.erase(it) : std::next(it);
  }
}

bool Player::HasMet(int32_t opponentNumber) const {
  if (opponentNumber == Number) return true;
  auto found = gamesByOpponent_.find(opponentNumber);
  if (found == gamesByOpponent_.end()) return false;
  // The index only narrows the search. Status and both numbers are read from the game itself, so a
  // pairing not yet READY does not count as a meeting.
  for (int32_t index : found->second) {
    const Game* game = GameOf(Owner, index);
    if (game != nullptr && game->Status == GameStatus::READY && game->Involves(Number) &&
        game->Involves(opponentNumber)) {
      return true;
    }
  }
  return false;
}

void Player::RenameOpponent(int32_t oldNumber, int32_t newNumber) {
  if (oldNumber == newNumber) return;
  auto found = gamesByOpponent_.find(oldNumber);
  if (found == gamesByOpponent_.end()) return;
  // The positions are moved out before the entry is erased, and the new key is looked up
  // afterwards, because inserting it may rehash the map and invalidate the iterator. If the new
  // number already has games, the two lists merge and are sorted back into game order.
  std::vector<int32_t> indices = std::move(found->second);
  gamesByOpponent_.erase(found);
  auto& target = gamesByOpponent_[newNumber];
  target.insert(target.end(), indices.begin(), indices.end());
  std::sort(target.begin(), target.end());
}

void Player::RebuildOpponentIndex() {
  gamesByOpponent_.clear();
  for (int32_t index : GameIndices) {
    if (GameOf(Owner, index) != nullptr) gamesByOpponent_[OpponentIn(index)].push_back(index);
  }
}

bool Player::HasGameInRound(int32_t round, bool onlyFinished) const {
  for (int32_t index : GameIndices) {
    const Game* game = GameOf(Owner, index);
    if (game == nullptr || game->Round != round) continue;
    // The first game found in the round settles the answer; HasFinishedRound is the one that
    // counts several games in a round.
    return !onlyFinished || game->Status == GameStatus::READY;
  }
  return false;
}

bool Player::HasFinishedRound(int32_t round, bool onlyFinished) const {
  // A round is complete after SubRounds games, or after one when there is no owner or the setting
  // is below 1.
  const int32_t needed = (Owner == nullptr || Owner->SubRounds < 1) ? 1 : Owner->SubRounds;
  int32_t count = 0;
  for (int32_t index : GameIndices) {
    const Game* game = GameOf(Owner, index);
    if (game == nullptr || game->Round != round) continue;
    if (onlyFinished && game->Status != GameStatus::READY) continue;
    if (++count >= needed) return true;
  }
  return false;
}

bool Player::HasUnresolvedGame() const {
  for (int32_t index : GameIndices) {
    const Game* game = GameOf(Owner, index);
    if (game != nullptr && game->Status == GameStatus::READY && IsUnresolved(game->Result)) {
      return true;
    }
  }
  return false;
}

void Player::ResetScores() {
  Percentage = 0;
  SonnebornBerger = 0;
  Buchholz = 0;
  Points = 0;
  GamesPlayed = 0;
}

void Player::AddPoints(int32_t quarterPoints) { Points += quarterPoints; }

namespace {

char ResultMark(const Game& game, bool white) {
  if (game.Status != GameStatus::READY) return ' ';
  switch (game.Result) {
    case GameResult::WHITE_WIN:
      return white ? '+' : '-';
    case GameResult::BLACK_WIN:
      return white ? '-' : '+';
    case GameResult::DRAW:
      return '=';
    default:
      return '*';
  }
}

const char* QuarterFraction(int32_t quarterPoints) {
  // The remainder takes the sign of the dividend, hence the negative cases: 7 quarters leave 3 and
  // print .75, and -5 leave -1 and print .25.
  switch (quarterPoints % 4) {
    case 1:
    case -1:
      return ".25\n";
    case 2:
    case -2:
      return ".50\n";
    case 3:
    case -3:
      return ".75\n";
    default:
      return ".00\n";
  }
}

}  // namespace

void Player::Display(Output& out) const {
  out.Print("Player number %d:\n", Number);
  out.Print("    Name         : %s\n", ShowControls(Name).c_str());
  out.Print("    ProgramExe   : %s\n", ShowControls(ProgramExe).c_str());
  out.Print("    Group        : %s\n", ShowControls(Group).c_str());
  out.Print("    WhiteOptions : %s\n", ShowControls(WhiteOptions).c_str());
  out.Print("    BlackOptions : %s\n", ShowControls(BlackOptions).c_str());
  out.Print("    Dir          : %s\n", ShowControls(Dir).c_str());
  out.Print("    InitString   : %s\n", ShowControls(InitString).c_str());
  for (PlayerEngine::Field field : PlayerEngine::kFields)
    if (!Engine.Value(field).empty())
      out.Print("    %-13s: %s\n", PlayerEngine::Key(field), ShowControls(Engine.Value(field)).c_str());
  out.Print("\n");
  out.Print("    Rank         : %d.\n", Rank);
  out.Print("    Points       : %d", Points / 4);
  // Bit 2 of a quarter-point count is the half point, so 6 prints as 1 followed by .5.
  out.Print("%s", (Points & 2) ? ".5 / " : ".0 / ");
  out.Print("%d.0\n", GamesPlayed);
  out.Print("    Buchholz   : %d", Buchholz / 4);
  out.Print("%s", (Buchholz & 2) ? ".5\n" : ".0\n");
  out.Print("    Sonneborn-B: %d", SonnebornBerger / 4);
  out.Print("%s", QuarterFraction(SonnebornBerger));
  if (Owner == nullptr) return;
  out.Print("\n    Opponents    : ");
  int32_t entries = 0;
  for (int32_t index : GameIndices) {
    const Game* game = GameOf(Owner, index);
    if (game == nullptr) continue;
    const bool white = game->WhiteNumber == Number;
    out.Print("%c%c%02d(%d) ", ResultMark(*game, white), white ? 'W' : 'B',
              white ? game->BlackNumber : game->WhiteNumber, game->Number);
    if (++entries == 8) out.Print("\n                   ");
  }
  out.Print("\n");
}

// The fields have no labels, so their order is the format and must match ReadRecord exactly. The
// first number is a fixed 0 that the reader discards.
void Player::WriteRecord(FileRecord& file) const {
  file.WriteInt(0);
  file.WriteInt(Buchholz);
  file.WriteInt(ColourPreference);
  file.WriteInt(GamesPlayed);
  file.WriteInt(Number);
  file.WriteInt(Points);
  file.WriteInt(Rank);
  file.WriteInt(SonnebornBerger);
  file.WriteText(BlackOptions);
  file.WriteText(Dir);
  file.WriteText(Group);
  file.WriteText(InitString);
  file.WriteText(Name);
  file.WriteText(ProgramExe);
  file.WriteText(WhiteOptions);
  file.WriteInt(static_cast<long long>(GameIndices.size()));
  for (int32_t index : GameIndices) file.WriteInt(index);
}

bool Player::ReadRecord(FileRecord& file) {
  int reserved = 0;
  Percentage = 0;
  Rating = 0;
  // The chain stops at the first field that fails, leaving the player partly filled, so a false
  // result means the object should not be used.
  bool ok = file.ReadInt(reserved) && file.ReadInt(Buchholz) && file.ReadInt(ColourPreference) &&
            file.ReadInt(GamesPlayed) && file.ReadInt(Number) && file.ReadInt(Points) && file.ReadInt(Rank) &&
            file.ReadInt(SonnebornBerger) && file.ReadText(BlackOptions) && file.ReadText(Dir) &&
            file.ReadText(Group) && file.ReadText(InitString) && file.ReadText(Name) && file.ReadText(ProgramExe) &&
            file.ReadText(WhiteOptions);
  Reserved = 0;
  if (!ok) return false;
  int count = -1;
  if (!file.ReadInt(count) || count < 0) return false;
  GameIndices.clear();
  // The list grows one position at a time, so a count larger than the data ends at the first
  // failed read instead of reserving memory for it up front.
  for (int i = 0; i < count; ++i) {
    int index = -1;
    if (!file.ReadInt(index)) return false;
    GameIndices.push_back(index);
  }
  return true;
}

}  // namespace tourney
