/*
 * Keeps a tourney's players and games consistent with each other. Players refer to their games by
 * position in Games, while callers mostly name a game by its number, so a removal has to correct
 * the players' positions, clear CurrentGame if it pointed at the game, and call GamesReplaced to
 * drop whatever was cached from the old list. A player's number is normally its list position plus
 * one, and removing a player renumbers those behind it to keep that. Tourney variables are read
 * and set through a table of fields, and the tourney owns the pairer that works on it.
 */
#include "tourney/Tourney.h"

#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/TourneyField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---------------------------------------------------------------------------
// The owned pairer, created and deleted where its type is known.
// ---------------------------------------------------------------------------
#include "tourney/SwissPairer.h"

using namespace platform;
using namespace text;
using namespace settings;

namespace tourney {

// The full class is needed here, since deleting through a mere forward declaration would not run
// the pairer's destructor properly.
void TourneyPartDeleter::operator()(SwissPairer* pairer) const { delete pairer; }

void Tourney::CreateOwnedParts() { swissPairer_.reset(new SwissPairer(*this, output_)); }

// ---------------------------------------------------------------------------

const char* TypeText(TourneyType type) {
  switch (type) {
    case TourneyType::SWISS:
      return "SWISS";
    case TourneyType::ROUND_ROBIN:
      return "ROUND ROBIN";
    case TourneyType::KNOCKOUT:
      return "KNOCKOUT";
    // Covers GAUNTLET and also any value without a case of its own.
    default:
      return "GAUNTLET";
  }
}

std::string SecondsText(double seconds) {
  const long long ms = std::llround(seconds * 1000);
  const long long whole = ms / 1000, fraction = std::llabs(ms % 1000);
  // Dividing -250 ms by 1000 gives 0 and loses the sign, so the minus is put back by hand and
  // -0.25 becomes "-0.25".
  std::string text = (ms < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (fraction != 0) {
    // Adding 1000 keeps the leading zeros: a fraction of 50 becomes "1050", then "050", and ends
    // as "05", so 1.05 seconds does not turn into 1.5.
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

double SecondsValue(const std::string& text) {
  const double value = TextToDouble(text);
  // Beyond a thousand years a time control means nothing.
  if (!std::isfinite(value) || std::fabs(value) > 3e10) return 0;
  // Rounded to the millisecond, the precision SecondsText writes: 0.1234 becomes 0.123.
  return std::round(value * 1000) / 1000;
}

Tourney::Tourney(const std::string& name, Output& output, Settings& settings)
    : Name(name.empty() ? std::string("My Own Winboard Tourney") : name), output_(output), settings_(settings) {
  SetDefaultTimeControl();
  Ponder = settings_.TourneyDefaultPonder;
  // Comes last because the pairer is given this tourney, whose defaults are set by then.
  CreateOwnedParts();
}

// The pairer keeps a reference to this tourney, so it is deleted in the body, while the tourney's
// other members still exist.
Tourney::~Tourney() { swissPairer_.reset(); }

void Tourney::SetDefaultTimeControl() {
  const Settings& settings = settings_;
  Time = settings.TimeDefaultTime;
  Inc = settings.TimeDefaultInc;
  Mps = settings.TimeDefaultMps;
}

bool Tourney::Reset() {
  // Fields in the table take their defaults from the settings; the counters and state below are
  // set by hand.
  for (const TourneyField& field : TourneyFields()) field.TakeDefault(*this, settings_);
  LastGameNumber = 0;
  CurrentRound = 1;
  GauntletPlayer = 1;
  State = TourneyState::GAMES_TO_PLAY;
  // The game the Runner pointed at is gone with the list.
  CurrentGame = nullptr;
  Games.clear();
  GamesReplaced();
  Players.clear();
  return true;
}

// ---------------------------------------------------------------------------
// Tourney variables (Set and Get)
// ---------------------------------------------------------------------------

AssignResult Tourney::AssignVariable(const std::string& name, const std::string& value) {
  const TourneyField* field = FindTourneyField(name);
  if (field == nullptr) return AssignResult::Unknown();
  return field->Assign(*this, name, value);
}

std::vector<std::string> Tourney::VariableNames() {
  std::vector<std::string> names;
  for (const TourneyField& field : TourneyFields()) names.push_back(field.name);
  return names;
}

// Leaves value untouched when the name is unknown.
bool Tourney::GetTourneyVariable(const std::string& name, std::string& value) const {
  const TourneyField* field = FindTourneyField(name);
  if (field == nullptr) return false;
  value = field->Text(*this);
  return true;
}

void Tourney::ShowTourneyVariables() const {
  Output& out = output_;
  out.Print("Quorvix Tourney related variables:\n");
  out.Print("%s\n", std::string(75, '-').c_str());
  for (const TourneyField& field : TourneyFields())
    out.Print("    %-15s     %-s\n", field.name, ShowControls(field.Text(*this)).c_str());
}

// ---------------------------------------------------------------------------
// Tourney players
// ---------------------------------------------------------------------------

Player* Tourney::FindByNumber(int32_t number) {
  // The cast only takes back the const added to reach the other overload; the caller holds a
  // tourney it may change.
  return const_cast<Player*>(static_cast<const Tourney*>(this)->FindByNumber(number));
}

const Player* Tourney::FindByNumber(int32_t number) const {
  // Numbers are positions, so the direct look is nearly always right.
  if (number >= 1 && static_cast<size_t>(number) <= Players.size() && Players[number - 1]->Number == number) {
    return Players[number - 1].get();
  }
  // Needed while numbers and positions disagree, as in RemovePlayerFromTourney between erasing a
  // player and renumbering the ones behind it.
  for (const auto& player : Players) {
    if (player->Number == number) return player.get();
  }
  return nullptr;
}

// The first match in list order wins even if several names begin alike; 0 means none, as numbering
// starts at 1.
int32_t Tourney::FindPlayerByNamePrefix(const std::string& word) const {
  for (const auto& player : Players) {
    if (StartsWithNoCase(player->Name, word)) return player->Number;
  }
  return 0;
}

int32_t Tourney::FindTourneyPlayer(const std::string& word) {
  const int32_t number = TextToInt(word);
  // A number is passed on without checking that a player has it, so the caller must still look it
  // up.
  if (number != 0) return number;
  const int32_t found = FindPlayerByNamePrefix(word);
  if (found == 0) output_.Print("Can't find player %s.\n", word.c_str());
  return found;
}

std::string Tourney::PlayerName(int32_t number) const {
  const Player* player = FindByNumber(number);
  return player == nullptr ? std::string() : player->Name;
}

bool Tourney::AddPlayerToTourney(const Player& listPlayer) {
  for (const auto& player : Players) {
    if (player->Name == listPlayer.Name) {
      output_.Print("A player named '%s' already exists in tourney!\n", ShowControls(listPlayer.Name).c_str());
      return false;
    }
  }
  auto copy = std::make_unique<Player>(listPlayer);
  copy->Owner = this;
  // The next free position plus one, which keeps numbers and positions equal for the direct look
  // in FindByNumber.
  copy->Number = static_cast<int32_t>(Players.size()) + 1;
  // Positions carried over from the source player would point at unrelated games of this tourney,
  // so the copy starts with none and its opponent index is rebuilt to match.
  copy->GameIndices.clear();
  copy->RebuildOpponentIndex();
  // Copied because the pointer is moved into the list before the name is last used.
  const std::string name = copy->Name;
  Players.push_back(std::move(copy));
  MaxNameLength = std::max(MaxNameLength, static_cast<int32_t>(name.size()));
  output_.Print("Player %s added to tourney.\n", ShowControls(name).c_str());
  return true;
}

void Tourney::RecomputeMaxNameLength() {
  // Never goes below 4, whereas ComputeNameWidth has no lower bound but stops at 20. Both write
  // MaxNameLength, so the later call decides.
  int32_t longest = 4;
  for (const auto& player : Players) {
    longest = std::max(longest, static_cast<int32_t>(player->Name.size()));
  }
  MaxNameLength = longest;
}

void Tourney::ComputeNameWidth() {
  int32_t longest = 0;
  for (const auto& player : Players) {
    longest = std::max(longest, static_cast<int32_t>(player->Name.size()));
  }
  MaxNameLength = std::min(longest, 20);
}

bool Tourney::RemovePlayerFromTourney(int32_t number) {
  auto found =
      std::find_if(Players.begin(), Players.end(), [number](const auto& player) { return player->Number == number; });
  if (found == Players.end()) return false;
  // Remembered as an index because the erase invalidates the iterator, and the renumbering starts
  // at this place.
  const size_t position = static_cast<size_t>(found - Players.begin());
  RenumberPlayer(number, 0);
  Players.erase(Players.begin() + static_cast<std::ptrdiff_t>(position));
  RemovePlayersGames(0);
  RecomputeMaxNameLength();
  // Must go upwards. After removing player 2 of 4, 3 becomes 2 and then 4 becomes 3; the other way
  // round, 4 would become 3 while another 3 still existed, and the next step would rename both.
  for (size_t i = position; i < Players.size(); ++i) {
    const int32_t old = Players[i]->Number;
    RenumberPlayer(old, old - 1);
  }
  ReSpoolGames();
  return true;
}

bool Tourney::RemovePlayerFromTourney(const std::string& name) {
  for (const auto& player : Players) {
    // Returns at once, since the removal changes the list this loop walks.
    if (player->Name == name) return RemovePlayerFromTourney(player->Number);
  }
  return false;
}

void Tourney::RemovePlayersGames(int32_t number) {
  // Goes from the end, so that erasing a game shifts only positions already visited.
  for (int32_t i = static_cast<int32_t>(Games.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int32_t>(Games.size())) continue;
    const Game& game = *Games[i];
    if (game.WhiteNumber == number || game.BlackNumber == number) RemoveGame(game.Number);
  }
}

// The number is stored in the player, in the opponents' records and in the games, so they change
// together. A new number that another player holds would merge the two for good.
void Tourney::RenumberPlayer(int32_t oldNumber, int32_t newNumber) {
  for (auto& player : Players) {
    if (player->Number == oldNumber) player->Number = newNumber;
    player->RenameOpponent(oldNumber, newNumber);
  }
  for (auto& game : Games) {
    if (game->WhiteNumber == oldNumber) game->WhiteNumber = newNumber;
    if (game->BlackNumber == oldNumber) game->BlackNumber = newNumber;
  }
}

// The list holds game numbers, not player numbers.
bool Tourney::IsInPlay(int32_t number) const {
  return std::find(inPlay_.begin(), inPlay_.end(), number) != inPlay_.end();
}

void Tourney::SetInPlay(int32_t number, bool inPlay) {
  const auto it = std::find(inPlay_.begin(), inPlay_.end(), number);
  // A number is added only once, so erasing a single entry is enough to release the game.
  if (inPlay && it == inPlay_.end()) inPlay_.push_back(number);
  if (!inPlay && it != inPlay_.end()) inPlay_.erase(it);
}

void Tourney::ReleaseFromPlay(int32_t number) {
  SetInPlay(number, false);
  if (CurrentGame != nullptr && CurrentGame->Number == number) CurrentGame = nullptr;
}

void Tourney::ReSpoolGames() {
  // Spooled games get command lines with the new player numbers.
  if (running_.reSpool) running_.reSpool(*this);
}

// ---------------------------------------------------------------------------
// Games
// ---------------------------------------------------------------------------

bool Tourney::AddGame(int32_t white, int32_t black, int32_t round, int32_t subround) {
  auto game = std::make_unique<Game>();
  game->WhiteNumber = white;
  game->BlackNumber = black;
  game->Round = round;
  game->SubRound = subround;
  game->Owner = this;
  if (const Player* player = FindByNumber(white)) game->WhiteName = player->Name;
  if (const Player* player = FindByNumber(black)) game->BlackName = player->Name;
  if (black == 0) game->BlackName = "BYE";
  // Numbers count upwards and are not reused after a removal, so a game's number and its position
  // drift apart; only Reset starts them again.
  game->Number = ++LastGameNumber;
  output_.Print("Adding game %4d %-12s - %2d %-12s\n", white, ShowControls(game->WhiteName).c_str(), black,
                ShowControls(game->BlackName).c_str());
  Games.push_back(std::move(game));
  // A game added at the end leaves the earlier positions valid, so the index and queue are
  // extended instead of being invalidated as in GamesReplaced.
  gameIndex_.Added(Games);
  waitingQueue_.Add(*Games.back());
  const int32_t position = static_cast<int32_t>(Games.size()) - 1;
  // Players store the position, not the game number. For a bye the black number 0 normally finds
  // no player, so only white records the game.
  if (Player* player = FindByNumber(white)) player->RecordGame(position);
  if (Player* player = FindByNumber(black)) player->RecordGame(position);
  return true;
}

Game* Tourney::FindGame(int32_t number) {
  const int32_t index = GameIndexOf(number);
  return index < 0 ? nullptr : Games[index].get();
}

int32_t Tourney::GameIndexOf(int32_t number) const { return gameIndex_.PositionOf(Games, number); }

// To be called after games were erased or the list was replaced. The index, both queues and the
// ready count are derived from the list and would otherwise describe the old one.
void Tourney::GamesReplaced() {
  ++listVersion_;
  ++changes_;
  gameIndex_.Invalidate();
  spoolQueue_.Invalidate();
  waitingQueue_.Invalidate();
  readyCounted_ = false;
}

// Called after the change, with the earlier status in before. A game going to READY adds one, one
// leaving it takes one off, and READY to READY cancels out. Without a valid count nothing is
// adjusted, as ReadyCount will count afresh.
void Tourney::GameChanged(const Game& game, GameStatus before) {
  ++changes_;
  if (readyCounted_) {
    if (before == GameStatus::READY) --readyCount_;
    if (game.Status == GameStatus::READY) ++readyCount_;
  }
  spoolQueue_.Add(game);
  waitingQueue_.Add(game);
  changedGames_.insert(game.Number);
}

Game* Tourney::FirstSpooledGame() {
  return spoolQueue_.First(*this, [this](const Game& game) { return IsInPlay(game.Number); });
}

Game* Tourney::FirstWaitingGame() {
  return waitingQueue_.First(*this, [](const Game&) { return false; });
}

size_t Tourney::ReadyCount() {
  if (!readyCounted_) {
    readyCount_ = 0;
    for (const auto& game : Games)
      if (game->Status == GameStatus::READY) ++readyCount_;
    readyCounted_ = true;
  }
  return readyCount_;
}

Game* Tourney::GameAt(int32_t index) { return const_cast<Game*>(static_cast<const Tourney*>(this)->GameAt(index)); }

// Takes a position, not a game number, and answers null outside the list.
const Game* Tourney::GameAt(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Games.size()) return nullptr;
  return Games[index].get();
}

// ---------------------------------------------------------------------------
// Game maintenance
// ---------------------------------------------------------------------------

namespace {

// The file is deleted with the file-system call, so no name can change what
// happens, and only when the program named it for this game: a game read
// from a tourney file may name any file at all.
void DeletePgnOf(Game& game, const std::string& filesPath) {
  const std::string path = OpenablePath(game.PgnFile);
  if (HasOwnPgnFile(game, filesPath) && Files::IsReadable(path)) Files::Remove(path);
  // The game forgets its file name even when the file was not deleted.
  game.ForgetPgnFile();
}

}  // namespace

void Tourney::ReportBeingPlayed(const Game& game, const char* whatHappened) const {
  output_.Print("Game %d %s - %s is being played; %s.\n", game.Number, ShowControls(game.WhiteName).c_str(),
                ShowControls(game.BlackName).c_str(), whatHappened);
}

bool Tourney::DeleteGamePgn(int32_t number) {
  Game* game = FindGame(number);
  if (game == nullptr) return false;
  DeletePgnOf(*game, FilesPath);
  return true;
}

bool Tourney::RemoveGame(int32_t number) {
  const int32_t index = GameIndexOf(number);
  if (index >= 0 && IsBeingPlayed(*Games[index])) {
    // The board is still writing it; the file stays for the operator.
    ReportBeingPlayed(*Games[index], "its game file is kept");
  } else {
    DeleteGamePgn(number);
  }
  if (index < 0) return false;
  Output& out = output_;
  out.Print("Removing game %d...", number);
  // Uses the old position, so it has to run before the erase. The CurrentGame test below must too,
  // because the erase destroys the game it compares with.
  for (auto& player : Players) player->ForgetGame(index);
  if (CurrentGame == Games[index].get()) CurrentGame = nullptr;
  Games.erase(Games.begin() + index);
  GamesReplaced();
  out.Print("removed.\n");
  return true;
}

bool Tourney::RemoveGames(const GameFilter& filter) {
  for (const auto& game : Games) {
    // A number in the filter overrides its other conditions.
    const bool matches = filter.number != 0 ? game->Number == filter.number : filter.Matches(*game);
    // Removes one game per call and returns at once, as the list being walked has changed; false
    // means nothing matched.
    if (matches) return RemoveGame(game->Number);
  }
  return false;
}

void Tourney::RemoveAllGames() {
  // Same effect and messages as removing the first game until none is left,
  // without shifting every player's game positions once per game.
  Output& out = output_;
  for (const auto& game : Games) {
    if (IsBeingPlayed(*game))
      ReportBeingPlayed(*game, "its game file is kept");
    else
      DeletePgnOf(*game, FilesPath);
  }
  for (const auto& game : Games) {
    out.Print("Removing game %d...", game->Number);
    out.Print("removed.\n");
  }
  CurrentGame = nullptr;
  Games.clear();
  GamesReplaced();
  // Every position is void now, so the lists are emptied in one go and the opponent indexes
  // rebuilt from nothing.
  for (auto& player : Players) {
    player->GameIndices.clear();
    player->RebuildOpponentIndex();
  }
}

bool Tourney::ForfeitPlayer(int32_t number) {
  const Player* player = FindByNumber(number);
  if (player == nullptr) {
    output_.Print("Can't find a player by number %d!\n", number);
    return false;
  }
  for (auto& game : Games) {
    // Games that are already READY keep their result; the forfeit touches only the others.
    if (game->Status == GameStatus::READY) continue;
    if (IsBeingPlayed(*game) && game->Involves(number)) {
      ReportBeingPlayed(*game, "it is left as it is");
      continue;
    }
    // The opponent gets the win: if the player has black, white wins, and the reverse.
    if (game->BlackNumber == number) {
      game->Finish(GameResult::WHITE_WIN);
    } else if (game->WhiteNumber == number) {
      game->Finish(GameResult::BLACK_WIN);
    } else {
      continue;
    }
    DeletePgnOf(*game, FilesPath);
  }
  output_.Print("All games of player %s adjudicated as win for the opponent.\n", ShowControls(player->Name).c_str());
  return true;
}

}  // namespace tourney
