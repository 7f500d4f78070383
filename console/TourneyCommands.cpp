/*
 * Carries out the console commands that list and change players, games and the tourney.
 * RegisterTourneyCommands ties command names to handlers, and each handler gets its words, the
 * player list and the tourney through one CommandCall. Most handlers turn their first word into a
 * player or game, by number or by text, print a message when that fails, and leave the actual
 * change to the tourney, the list or the object found. Removing a player or games, resetting and
 * creating round robin games first save the tourney when AutoSave is on. Reset and Load are
 * refused while games are being played, and Game refuses a new result or status for a game that is
 * on a board.
 */
#include "console/TourneyCommands.h"

#include "console/CommandTable.h"
#include "console/ConsoleInput.h"
#include "console/Interpreter.h"
#include "console/SettingsCommands.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "text/WordSplitter.h"
#include "tourney/PlayerList.h"
#include "tourney/SwissRound.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <optional>

using namespace platform;
using namespace text;
using namespace settings;
using namespace tourney;

namespace console {

namespace {

using Args = std::vector<std::string>;

Output& Out() { return Output::Instance(); }

// A word that reads as a non-zero number selects by number.
int32_t NumberIn(const std::string& word) { return TextToInt(word); }

// Must be called before the change it guards, so that the file written holds the tourney as it
// was. Called afterwards it would save the state without the removed players or games.
void SaveFirstWhenAutoSave(Tourney& tourney) {
  if (Settings::Instance().AutoSave) tourney.Save();
}

// ---- players ----

void Available(CommandCall& call) {
  const Args& args = call.args;
  if (args.empty()) {
    // An empty text with false stands for a listing without a name given. The flag tells
    // ListPlayers whether the text came with -g, so a lone -g falls through to the last branch and
    // is passed on as an ordinary text.
    call.players.ListPlayers("", false);
  } else if (StartsWithNoCase(args[0], "-g") && args.size() > 1) {
    call.players.ListPlayers(args[1], true);
  } else {
    call.players.ListPlayers(args[0], false);
  }
}

// Asks for the player's texts a line each; an empty name cancels.
void CreatePlayerCommand(CommandCall& call) {
  // The questions are asked without holding the tourney's mutex, because an answer may take any
  // length of time and would block whoever else needs the lock.
  ConsoleInput& input = call.interpreter.Input();
  const std::string name = input.ReadAnswer("Name: ");
  if (name.empty()) {
    Out().Print("No player created.\n");
    return;
  }
  const std::string dir = input.ReadAnswer("Dir: ");
  const std::string init = input.ReadAnswer("InitString: ");
  const std::string options = input.ReadAnswer("Options: ");
  const std::string program = input.ReadAnswer("ProgramExe: ");
  {
    // Name and program are checked under the lock, and the block ends before the next question so
    // that the lock is free again while the console waits.
    std::lock_guard lock(call.tourney.Mutex());
    if (!call.players.IsNameFree(name)) {
      Out().Print("A player named '%s' already exists; no player created.\n", ShowControls(name).c_str());
      return;
    }
    if (program.empty()) {
      Out().Print("No player created: the ProgramExe of the engine is needed.\n");
      return;
    }
  }
  // Asked only of a player that is made: its engine's own options.
  PlayerEngine engine;
  // The engine is filled in before the player exists; SetEngine hands it over by name once
  // CreatePlayer has succeeded.
  engine.Options = input.ReadAnswer("EngineOptions: ");
  std::string why;
  // Unfit options do not stop the creation: they are reported and emptied, and the player is made
  // without them.
  if (!PlayerEngine::Fits(PlayerEngine::Field::Options, engine.Options, why)) {
    Out().Print("EngineOptions not used: %s.\n", why.c_str());
    engine.Options.clear();
  }
  // The lock was released during the last question, so the list may have changed since the name
  // was checked. The engine is therefore set only if CreatePlayer reports success; otherwise
  // SetEngine could reach another player of that name. The single Options answer is passed twice.
  std::lock_guard lock(call.tourney.Mutex());
  if (call.players.CreatePlayer(name, dir, init, options, options, program, "", 0))
    call.players.SetEngine(name, engine);
}

// Looks the player up in the list of known players, not in the tourney, and then adds it. A word
// that reads as 0 counts as a name, so a player whose name reads as a non-zero number can be added
// here only by its own number.
void AddPlayer(CommandCall& call) {
  const std::string& word = call.args[0];
  const int32_t number = NumberIn(word);
  Player* player = nullptr;
  if (number != 0) {
    player = call.players.FindByNumber(number);
    if (player == nullptr) {
      Out().Print("Adding player failed: player no. %d does not exist.\n", number);
      return;
    }
  } else {
    player = call.players.FindByName(word);
    if (player == nullptr) {
      Out().Print(
          "Adding player failed: player named '%s' does not exist.\nPlease notice that names are "
          "case sensitive.\n",
          word.c_str());
      return;
    }
  }
  call.tourney.AddPlayerToTourney(*player);
}

// With /rank, players rated at this value or below are left out: -2000000000 is dropped,
// -1999999999 stays.
constexpr int32_t kLowestRating = -2000000000;

// Collects pointers first, so that ranking reorders only this local copy and the player list keeps
// its own order. Without /rank the players are added in list order, whatever their rating.
void AddAllPlayers(CommandCall& call) {
  std::vector<const Player*> order;
  for (const auto& player : call.players.Players) order.push_back(player.get());
  if (!call.args.empty() && StartsWithNoCase(call.args[0], "/rank")) {
    order.erase(std::remove_if(order.begin(), order.end(), [](const Player* p) { return p->Rating <= kLowestRating; }),
                order.end());
    // Highest rating first; the stable sort keeps list order among equals. Players A 2500, B 2600
    // and C 2500 are added as B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const Player* a, const Player* b) { return a->Rating > b->Rating; });
  }
  for (const Player* player : order) call.tourney.AddPlayerToTourney(*player);
}

// Splits both the argument and each player's Group into words and adds a player wherever two words
// are equal. Whole words are compared and case counts, so "Top" does not match "top". Players are
// added group by group in the order typed, and one who belongs to two of the named groups is
// passed to AddPlayerToTourney for each match.
void AddGroup(CommandCall& call) {
  WordSplitter groups = WordSplitter::Standard();
  groups.Split(call.args[0]);
  for (size_t w = 0; w < groups.Count(); ++w) {
    const std::string word = groups.Word(w);
    if (word.empty()) continue;
    for (const auto& player : call.players.Players) {
      WordSplitter playerGroups = WordSplitter::Standard();
      playerGroups.Split(player->Group);
      for (size_t g = 0; g < playerGroups.Count(); ++g) {
        if (playerGroups.Word(g) == word) call.tourney.AddPlayerToTourney(*player);
      }
    }
  }
}

void RemovePlayer(CommandCall& call) {
  // The save comes before the lookup, so it happens even when no such player is found and nothing
  // is removed.
  SaveFirstWhenAutoSave(call.tourney);
  const std::string& word = call.args[0];
  const int32_t number = NumberIn(word);
  const bool removed =
      number != 0 ? call.tourney.RemovePlayerFromTourney(number) : call.tourney.RemovePlayerFromTourney(word);
  Out().Print(removed ? "Player removed succesfully.\n" : "Remove player failed!\n");
}

// Works on the list of known players, while RemovePlayer takes a player out of the tourney. Number
// and name both lead to the Player first, so that an unknown one is reported before anything is
// deleted.
void DeletePlayer(CommandCall& call) {
  const std::string& word = call.args[0];
  const int32_t number = NumberIn(word);
  Player* player = number != 0 ? call.players.FindByNumber(number) : call.players.FindByName(word);
  if (player == nullptr) {
    Out().Print("Can't find player '%s'.\n", word.c_str());
    Out().Print("Note that when deleting, player name is case-sensitive.\n");
    return;
  }
  call.players.DeletePlayer(player->Number);
}

// Shows players of the tourney only. A non-zero number picks at most one; other text is compared
// with the start of each name, ignoring case, and shows every match, so "ma" finds both "Max" and
// "Marvin".
void ShowPlayers(CommandCall& call) {
  Tourney& tourney = call.tourney;
  if (call.args.empty()) {
    Out().Print("Players currently at tourney '%s':\n", ShowControls(tourney.Name).c_str());
    for (const auto& player : tourney.Players) player->Display(Out());
    return;
  }
  const std::string& word = call.args[0];
  const int32_t number = NumberIn(word);
  if (number != 0) {
    if (const Player* player = tourney.FindByNumber(number)) player->Display(Out());
    return;
  }
  bool found = false;
  for (const auto& player : tourney.Players) {
    if (StartsWithNoCase(player->Name, word)) {
      player->Display(Out());
      found = true;
    }
  }
  if (!found) Out().Print("Player named '%s' not found.\n", word.c_str());
}

// Sets a text field, or empties it when no value was given.
void SetPlayerText(std::string& field, const Args& args, const char* withValue, const char* emptied) {
  // The words are player, setting, value, so a value is present from three words on. A value typed
  // as an empty text still counts as given.
  if (args.size() > 2) {
    field = args[2];
    // The text passed as withValue is used as the format and must hold exactly one %s; the emptied
    // text is printed as plain data and needs none.
    Out().Print(withValue, field.c_str());
  } else {
    field.clear();
    Out().Print("%s", emptied);
  }
}

// The engine's own settings by the first three letters of their keys:
// eng(ineoptions), tim(e), inc, mps, mov(etime), nod(es), dep(th).
std::optional<PlayerEngine::Field> EngineFieldNamed(const std::string& variable) {
  // Only three letters are compared, so "mov", "movetime" and "moves" all select the same field.
  // Shorter words never match, and the first hit in the order of kFields wins, so keys must differ
  // within their first three letters.
  for (PlayerEngine::Field field : PlayerEngine::kFields)
    if (variable.size() >= 3 && EqualNoCaseN(variable, PlayerEngine::Key(field), 3)) return field;
  return std::nullopt;
}

// The value is checked before it is stored, so a refused one leaves the old setting in place.
void SetEngineValue(Player& player, PlayerEngine::Field field, const std::string& value) {
  std::string why;
  if (!PlayerEngine::Fits(field, value, why)) {
    Out().Print("Player %s not set: %s.\n", PlayerEngine::Key(field), why.c_str());
    return;
  }
  player.Engine.Value(field) = value;
  Out().Print("Player %s set to '%s'.\n", PlayerEngine::Key(field), value.c_str());
}

// Finds the player within the tourney, shows it when no setting is named, and otherwise changes
// the one field chosen by the first three letters of the setting. The engine's keys are tried
// last, so a new engine key starting like one of the words above it would never be reached.
void PlayerCommand(CommandCall& call) {
  const Args& args = call.args;
  if (args.empty()) {
    Out().Print("You didn't specify a player.\n");
    return;
  }
  const int32_t number = call.tourney.FindTourneyPlayer(args[0]);
  if (number == 0) return;
  Player* player = call.tourney.FindByNumber(number);
  if (player == nullptr) {
    Out().Print("Can't find player number %d.\n", number);
    return;
  }
  if (args.size() == 1) {
    Out().Print("You didn't specify a command for player, so here's it's data:\n");
    player->Display(Out());
    return;
  }
  const std::string& variable = args[1];
  const bool hasValue = args.size() > 2;
  auto is = [&variable](const char* key) { return EqualNoCaseN(variable, key, 3); };
  if (is("dir")) {
    SetPlayerText(player->Dir, args, "Player dir set to %s.\n", "Player dir set to ''.\n");
  } else if (is("ini")) {
    SetPlayerText(player->InitString, args, "Player init string set to %s.\n", "Player init string set to ''.\n");
  } else if (is("nam")) {
    if (!hasValue) {
      Out().Print("You must specify a name!\n");
    } else if (call.players.IsNameFree(args[2])) {
      player->Name = args[2];
      Out().Print("Player name set to %s.\n", ShowControls(player->Name).c_str());
    } else {
      Out().Print("Name %s already taken.\n", args[2].c_str());
    }
  } else if (is("whi")) {
    SetPlayerText(player->WhiteOptions, args, "Player white options set to %s.\n", "Player white options set to ''.\n");
  } else if (is("bla")) {
    SetPlayerText(player->BlackOptions, args, "Player black options set to %s.\n", "Player black options set to ''.\n");
  } else if (is("pro") || is("exe")) {
    // Unlike the texts set through SetPlayerText, a missing value is an error here and keeps the
    // old program; creating a player demands a program as well.
    if (hasValue) {
      player->ProgramExe = args[2];
      Out().Print("Player program exe set to %s.\n", player->ProgramExe.c_str());
    } else {
      Out().Print("You must specify the program exe!\n");
    }
  } else if (is("gro")) {
    SetPlayerText(player->Group, args, "Player group set to %s.\n", "Player group cleared.\n");
  } else if (const std::optional<PlayerEngine::Field> field = EngineFieldNamed(variable)) {
    // Without a value an empty text is passed on, and Fits decides whether the field may be
    // emptied.
    SetEngineValue(*player, *field, hasValue ? args[2] : std::string());
  } else {
    Out().Print("I don't understand the command '%s'.\n", variable.c_str());
  }
}

// ---- player files ----

void ReadPlayers(CommandCall& call) {
  if (call.args.empty()) {
    // Without a file name the empty text is passed on, and no success or failure line is printed
    // here.
    call.players.ReadPlayers("");
    return;
  }
  Out().Print(call.players.ReadPlayers(call.args[0]) ? "Players read.\n" : "Reading players failed!\n");
}

void WritePlayers(CommandCall& call) {
  if (call.args.empty()) {
    Out().Print("I need a file where to write!\n");
    return;
  }
  const std::string& file = call.args[0];
  // "winboard.ini" has 12 characters, so the last 12 of the name are compared, ignoring case; this
  // also catches a path in front of it. The size test must come first: for "a.txt" the unsigned 5
  // - 12 would wrap to a huge position and substr would throw.
  if (file.size() > 11 && EqualNoCase(file.substr(file.size() - 12), "winboard.ini")) {
    Out().Print("This command must not be used with winboard.ini!\n");
    return;
  }
  Out().Print(call.players.WritePlayers(file) ? "Players written.\n" : "Writing players to file failed!\n");
}

// ---- games ----

void PrintResultChoices() {
  Out().Print("1-0     = white win\n");
  Out().Print("1/2-1/2 = draw\n");
  Out().Print("0-1     = black win\n");
}

void PrintStatusChoices() {
  Out().Print("0 = NOTHING DONE\n");
  Out().Print("1 = SPOOLED\n");
  Out().Print("2 = READY\n");
}

// Recognises the result by its first characters: "1-0" or "white" is a white win, "1/2-1/2" or
// "draw" a draw, "0-1" or "black" a black win, and "un..." unknown. A bare "1" or "0" is not
// understood. Anything unclear returns before the game is touched.
void SetGameResult(Tourney& tourney, Game& game, const std::string& value) {
  const char first = value.empty() ? '\0' : value[0];
  GameResult result;
  const char* shown;
  if (StartsWithNoCase(value, "1-") || first == 'w' || first == 'W') {
    result = GameResult::WHITE_WIN;
    shown = "1 - 0";
  } else if (StartsWithNoCase(value, "1/") || first == 'd' || first == 'D') {
    result = GameResult::DRAW;
    shown = "1/2 - 1/2";
  } else if (StartsWithNoCase(value, "0-") || first == 'b' || first == 'B') {
    result = GameResult::BLACK_WIN;
    shown = "0 - 1";
  } else if (StartsWithNoCase(value, "un")) {
    result = GameResult::UNKNOWN;
    shown = "*";
  } else {
    Out().Print("I don't understand the result '%s'.\nPossible choices:\n", value.c_str());
    PrintResultChoices();
    return;
  }
  tourney.DeleteGamePgn(game.Number);
  game.Finish(result);
  Out().Print("Result of game %d. %s - %s set %s.\n", game.Number, ShowControls(game.WhiteName).c_str(),
              ShowControls(game.BlackName).c_str(), shown);
  // A changed result alters the standings, so the scores are worked out again once the game holds
  // its new result.
  tourney.RecalculateScores();
}

// Runs through the same choices twice: first to find the name to print and to turn away unknown
// words, then to make the change. A new status must be added to both chains; missing in the
// second, it would end up in the READY branch.
void SetGameStatus(Tourney& tourney, Game& game, const std::string& value) {
  const char first = value.empty() ? '\0' : value[0];
  const char* names = nullptr;
  if (first == '0' || first == 'n' || first == 'N') {
    names = "NOTHING DONE";
  } else if (first == '1' || first == 's' || first == 'S') {
    names = "SPOOLED";
  } else if (first == '2' || first == 'r' || first == 'R') {
    names = "READY";
  } else {
    Out().Print("I don't understand the status '%s'.\nPossible choices:\n", value.c_str());
    PrintStatusChoices();
    return;
  }
  Out().Print("Status of game %d. %s - %s set to %s.\nYou should also set the result.\n", game.Number,
              ShowControls(game.WhiteName).c_str(), ShowControls(game.BlackName).c_str(), names);
  if (first == '0' || first == 'n' || first == 'N') {
    tourney.DeleteGamePgn(game.Number);
    game.Unspool();
  } else if (first == '1' || first == 's' || first == 'S') {
    game.MarkSpooled();
    tourney.DeleteGamePgn(game.Number);
    // The hook may be unset, in which case the game is only marked. It is called last, when the
    // game is already marked as spooled and its old PGN has been deleted.
    if (tourney.Running().spoolGame) tourney.Running().spoolGame(tourney, game.Number);
  } else {
    tourney.DeleteGamePgn(game.Number);
    // A status carries no result, so the game is finished as UNKNOWN; hence the hint above to set
    // the result too.
    game.Finish(GameResult::UNKNOWN);
  }
}

// The value of a Game command's setting as typed: an unquoted result such as
// 1-0 or 1/2-1/2 is several tokens, which evaluated would be a difference (1
// or 0). The tokens after the setting's word are joined again; a value of one
// token is taken as evaluated (quotes removed).
std::string GameValueAsTyped(const CommandCall& call) {
  const std::vector<std::string>& tokens = call.statement.Tokens();
  size_t end = tokens.size();
  if (end > 0 && tokens[end - 1] == ";") --end;
  // Tokens 0 and 1 are the command and the game number, so the search starts at 2, and at least
  // two tokens must follow the setting's word. With Game, 5, result, 1, -, 0 the end is 6 and 2 +
  // 2 < 6, so "1-0" is joined; with Game, 5, result, draw the end is 4 and the evaluated word is
  // used. Adding to word rather than subtracting from end avoids a wrap when there are few tokens.
  for (size_t word = 2; word + 2 < end; ++word) {
    if (!EqualNoCase(tokens[word], call.args[1])) continue;
    std::string typed;
    for (size_t i = word + 1; i < end; ++i) typed += tokens[i];
    return typed;
  }
  // Needs a third argument, which GameCommand checks before calling. Also reached when the
  // setting's word does not appear literally among the tokens.
  return call.args[2];
}

// Finds the game by number, then shows it or changes its result, status or command line. A word
// that reads as 0 cannot name a game.
void GameCommand(CommandCall& call) {
  const Args& args = call.args;
  if (args.empty()) {
    Out().Print("You didn't specify a game.\n");
    return;
  }
  const int32_t number = NumberIn(args[0]);
  if (number == 0) {
    Out().Print("Game number expected, '%s' found.\n", args[0].c_str());
    return;
  }
  Game* game = call.tourney.FindGame(number);
  if (game == nullptr) {
    Out().Print("Game number %d does not exist.\n", number);
    return;
  }
  if (args.size() == 1) {
    Out().Print("You didn't specify a command for game, so here's it's data:\n");
    game->Display(Out());
    return;
  }
  const std::string& command = args[1];
  const bool hasValue = args.size() > 2;
  // Just a result or status that comes with a value counts as a change here; without one the
  // choices are only listed, and a command line may be set even while the game is being played.
  const bool changesGame = hasValue && (EqualNoCaseN(command, "res", 3) || EqualNoCaseN(command, "sta", 3));
  if (changesGame && call.tourney.IsBeingPlayed(*game)) {
    // Its result comes from the board; a change now would be overwritten or
    // would delete the file the board is writing.
    call.tourney.ReportBeingPlayed(*game, "it is left as it is");
    return;
  }
  if (EqualNoCaseN(command, "res", 3)) {
    if (!hasValue) {
      Out().Print("You didn't specify result.\nPossible choices:\n");
      PrintResultChoices();
    } else {
      SetGameResult(call.tourney, *game, GameValueAsTyped(call));
    }
  } else if (EqualNoCaseN(command, "sta", 3)) {
    if (!hasValue) {
      Out().Print("You didn't specify status.\nPossible choices:\n");
      PrintStatusChoices();
    } else {
      SetGameStatus(call.tourney, *game, args[2]);
    }
  } else if (EqualNoCaseN(command, "cmd", 3)) {
    if (!hasValue) {
      Out().Print("You didn't specify command line.\n");
    } else {
      game->SetCommandLine(args[2]);
      Out().Print("Game %d command line set to (without quotes) \"%s\".\n", game->Number, game->CmdLine().c_str());
    }
  }
}

void ShowGames(CommandCall& call) {
  Tourney& tourney = call.tourney;
  const Args& args = call.args;
  if (args.empty()) {
    for (const auto& game : tourney.Games) game->ListLine(Out());
    return;
  }
  const int32_t number = NumberIn(args[0]);
  // Only a positive number picks a single game; all other words are read as filter options.
  if (number > 0) {
    for (const auto& game : tourney.Games) {
      if (game->Number == number) game->ListLine(Out());
    }
    return;
  }
  const GameFilter filter = GameFilter::FromArguments(args, 0, tourney);
  for (const auto& game : tourney.Games) {
    if (filter.Matches(*game)) game->ListLine(Out());
  }
}

// ---- the tourney ----

void ResetCommand(CommandCall& call) {
  // Refusal comes before the save, so a refused Reset writes no file either.
  if (RefusedWhileGamesPlay(call.tourney, "Reset")) return;
  SaveFirstWhenAutoSave(call.tourney);
  Out().Print(call.tourney.Reset() ? "Tourney reseted.\n" : "Tourney reset failed!\n");
}

void CreateRRGames(CommandCall& call) {
  // The type is tested before saving, so the wrong kind of tourney is neither saved nor changed.
  if (call.tourney.Type != TourneyType::ROUND_ROBIN) {
    Out().Print("This command has only effect on Round robin tourneys.\n");
    Out().Print("Try Pair or CreateGauntletGames instead.\n");
    return;
  }
  SaveFirstWhenAutoSave(call.tourney);
  call.tourney.CreateRRGames();
}

void CreateGauntletGames(CommandCall& call) { call.tourney.CreateGauntletGames(call.args[0]); }

void LoadCommand(CommandCall& call) {
  if (RefusedWhileGamesPlay(call.tourney, "Load")) return;
  const std::string name = call.args.empty() ? std::string() : call.args[0];
  // Worked out before Load runs, so that the failure message names the file that was asked for,
  // whatever Load does to the tourney.
  const std::string path = call.tourney.FilePathFor(name);
  if (call.tourney.Load(name)) {
    Out().Print("Tourney loaded.\n");
    // The file named is the SaveFile from now on, after a crash too.
    WriteSettingsWhenChanged();
    return;
  }
  Out().Print("Loading tourney failed!\n");
  // "Nothing was changed" is promised only when the file cannot be read; after any other failure
  // just the general line is printed.
  if (!Files::IsReadable(Files::FromStartDirectory(path)))
    Out().Print("The file '%s' does not exist or cannot be read; nothing was changed.\n", path.c_str());
}

void SaveCommand(CommandCall& call) {
  const std::string name = call.args.empty() ? std::string() : call.args[0];
  Out().Print(call.tourney.Save(name, Tourney::SaveKind::Explicit) ? "Tourney saved.\n" : "Saving tourney failed!\n");
  // Runs whether or not the save succeeded; LoadCommand writes the settings only after a success.
  WriteSettingsWhenChanged();
}

// ---- maintenance ----

bool HasCondition(const GameFilter& filter) {
  // Must name every field of GameFilter that can narrow the choice. A condition left out here
  // would make RemoveGame refuse a filter that sets nothing else.
  return filter.all || filter.number != 0 || filter.player != 0 || filter.white != 0 || filter.black != 0 ||
         filter.round != 0 || filter.subround != 0 || filter.status != 0 || filter.result != 0;
}

void RemoveGameCommand(CommandCall& call) {
  Tourney& tourney = call.tourney;
  const Args& args = call.args;
  SaveFirstWhenAutoSave(tourney);
  if (args.empty()) {
    Out().Print("No games removed, because you didn't specify one!\n");
    return;
  }
  // A single bare number is put into a filter directly; everything else goes through the option
  // parser.
  if (args.size() == 1 && !args[0].empty() && IsNumber(args[0])) {
    GameFilter byNumber;
    byNumber.number = NumberIn(args[0]);
    tourney.RemoveGames(byNumber);
  } else {
    const GameFilter filter = GameFilter::FromArguments(args, 0, tourney);
    // Options that set no condition would select every game.
    if (!HasCondition(filter)) {
      Out().Print("No games removed, because you didn't specify one!\n");
      return;
    }
    if (filter.all) {
      tourney.RemoveAllGames();
    } else {
      // Repeats until RemoveGames reports that nothing was removed, so one call need not remove
      // all matches. It has to return false or zero once none is left, or the loop would not end.
      while (tourney.RemoveGames(filter)) {
      }
    }
  }
  // The removed games may have been those of the current round, so the round is worked out again;
  // 0 means there is nothing to report.
  const int32_t round = SwissRound(tourney, Out()).UpdateCurrentRound();
  if (round != 0) Out().Print("Round set to %d.\n", round);
}

void ForfeitPlayer(CommandCall& call) {
  const std::string& word = call.args[0];
  // A non-zero number is handed on without a lookup here; only other words are searched for among
  // the tourney's players.
  int32_t number = NumberIn(word);
  if (number == 0) number = call.tourney.FindTourneyPlayer(word);
  if (number == 0) {
    Out().Print("No player named '%s' found.\n", word.c_str());
    return;
  }
  call.tourney.ForfeitPlayer(number);
}

}  // namespace

// The games the Runner plays belong to this tourney; emptying or replacing
// it under them would book their results into another one.
bool RefusedWhileGamesPlay(const Tourney& tourney, const char* command) {
  // True obliges the caller to return without touching the tourney; the message has then been
  // printed already.
  const size_t playing = tourney.InPlayCount();
  if (playing == 0) return false;
  if (playing == 1)
    Out().Print("%s refused: 1 game is still being played. Stop lets it finish; then %s.\n", command, command);
  else
    Out().Print("%s refused: %zu games are still being played. Stop lets them finish; then %s.\n", command, playing,
                command);
  return true;
}

// The handlers are plain functions that keep nothing between calls; all they work on arrives in
// the CommandCall, so the order of registration carries no meaning for them.
void RegisterTourneyCommands(CommandTable& table) {
  table.Register("Available", Available);
  table.Register("AddPlayer", AddPlayer);
  table.Register("CreatePlayer", CreatePlayerCommand);
  table.Register("AddAllPlayers", AddAllPlayers);
  table.Register("AddGroup", AddGroup);
  table.Register("RemovePlayer", RemovePlayer);
  table.Register("DeletePlayer", DeletePlayer);
  table.Register("ShowPlayers", ShowPlayers);
  table.Register("Player", PlayerCommand);
  table.Register("ReadPlayers", ReadPlayers);
  table.Register("WritePlayers", WritePlayers);
  table.Register("Game", GameCommand);
  table.Register("ShowGames", ShowGames);
  table.Register("Reset", ResetCommand);
  table.Register("CreateRRGames", CreateRRGames);
  table.Register("CreateGauntletGames", CreateGauntletGames);
  table.Register("Load", LoadCommand);
  table.Register("Save", SaveCommand);
  table.Register("RemoveGame", RemoveGameCommand);
  table.Register("ForfeitPlayer", ForfeitPlayer);
}

}  // namespace console
