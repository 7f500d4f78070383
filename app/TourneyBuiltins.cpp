/*
 * Answers the script functions that read the tourney, its games and its players.
 * CallTourneyBuiltin decides from the word and the number of arguments which group is meant, locks
 * the tourney and passes the call to that group's function, which writes the answer into result. A
 * return value of false means the word was not handled here, while a game or player that doesn't
 * exist still counts as handled and gives 0 or a pair of quotes. NextGame walks the game list and
 * gives -1 when no game follows. The helpers take no lock themselves and rely on the one held by
 * CallTourneyBuiltin.
 */
#include "app/TourneyBuiltins.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "text/TextUtils.h"
#include "tourney/Game.h"
#include "tourney/Player.h"
#include "tourney/Tourney.h"

using namespace text;
using namespace script;
using namespace tourney;

namespace app {

namespace {

const std::string kEmptyString = "\"\"";

// Arguments can arrive in quotes, so they go through this before they are read as a number or a
// name.
std::string D(const std::string& text) { return Dequote(text, true); }
int N(const std::string& text) { return TextToInt(text); }

void Number(Variable& result, double value) { result.SetNumber(value); }
void Text(Variable& result, const std::string& text) { result.SetString(text); }

bool Is(const std::string& word, const char* name) { return EqualNoCase(word, name); }
// Used for names that may be written in a longer form: "TourneyGetSub" also accepts
// "TourneyGetSubRounds".
bool Begins(const std::string& word, const char* name) { return StartsWithNoCase(word, name); }

const char* TypeName(TourneyType type) {
  switch (type) {
    case TourneyType::ROUND_ROBIN:
      return "ROUND_ROBIN";
    case TourneyType::GAUNTLET:
      return "GAUNTLET";
    case TourneyType::KNOCKOUT:
      return "KNOCKOUT";
    // Any type not listed above is also reported as SWISS.
    default:
      return "SWISS";
  }
}

// Round and Rounds are compared in full, so neither can catch the other. The names tested here
// must agree with the lists in IsTourneyGetName: one added only here is never reached, and one
// added only there ends in false.
bool CallTourneyGet(Variable& result, const std::string& word, Tourney& t) {
  if (Is(word, "TourneyGetPonder"))
    Text(result, t.Ponder ? "ON" : "OFF");
  else if (Begins(word, "TourneyGetGauntlet"))
    Number(result, t.GauntletPlayer);
  else if (Is(word, "TourneyGetRound"))
    Number(result, t.CurrentRound);
  else if (Is(word, "TourneyGetRounds"))
    Number(result, t.Rounds);
  else if (Begins(word, "TourneyGetSub"))
    Number(result, t.SubRounds);
  else if (Is(word, "TourneyGetPlayers"))
    Number(result, static_cast<double>(t.Players.size()));
  else if (Is(word, "TourneyGetGames"))
    Number(result, static_cast<double>(t.Games.size()));
  else if (Is(word, "TourneyGetType"))
    Text(result, TypeName(t.Type));
  else if (Begins(word, "TourneyGetBlack"))
    Text(result, t.BlackOptions);
  else if (Begins(word, "TourneyGetWhite"))
    Text(result, t.WhiteOptions);
  else if (Begins(word, "TourneyGetFiles"))
    Text(result, t.FilesPath);
  else if (Begins(word, "TourneyGetHash"))
    Text(result, t.Hashtables);
  else if (Begins(word, "TourneyGetTable"))
    Text(result, t.Tablebases);
  else if (Begins(word, "TourneyGetPgn"))
    Text(result, t.PgnFile);
  else
    return false;
  return true;
}

// Lets CallTourneyBuiltin recognise a word before it needs a tourney or its lock.
bool IsTourneyGetName(const std::string& word) {
  static const char* exact[] = {"TourneyGetPonder",  "TourneyGetRound", "TourneyGetRounds",
                                "TourneyGetPlayers", "TourneyGetGames", "TourneyGetType"};
  static const char* prefixes[] = {"TourneyGetGauntlet", "TourneyGetSub",  "TourneyGetBlack", "TourneyGetWhite",
                                   "TourneyGetFiles",    "TourneyGetHash", "TourneyGetTable", "TourneyGetPgn"};
  for (const char* name : exact)
    if (Is(word, name)) return true;
  for (const char* name : prefixes)
    if (Begins(word, name)) return true;
  return false;
}

// Searches by the game's own number, which need not be its position in the list. The index is
// written only when the game is found, so callers have to check the result before using it.
const Game* FindGame(const Tourney& t, int number, std::size_t* index = nullptr) {
  for (std::size_t i = 0; i < t.Games.size(); ++i) {
    if (t.Games[i]->Number == number) {
      if (index != nullptr) *index = i;
      return t.Games[i].get();
    }
  }
  return nullptr;
}

// Gives the position counted from 1, with 0 for no match. When several names begin with the text,
// the first player in the list wins. NextGame compares this position with the player numbers
// stored in the games, so both have to count alike.
int PlayerByNamePrefix(const Tourney& t, const std::string& text) {
  for (std::size_t i = 0; i < t.Players.size(); ++i)
    if (StartsWithNoCase(t.Players[i]->Name, text)) return static_cast<int>(i) + 1;
  return 0;
}

const char* StatusName(GameStatus status) {
  switch (status) {
    case GameStatus::NOTHING_DONE:
      return "NOTHING_DONE";
    case GameStatus::SPOOLED:
      return "SPOOLED";
    case GameStatus::READY:
      return "READY";
  }
  // Reached only by a value outside the enum; CallGameGet then returns false instead of a name.
  return nullptr;
}

const char* ResultName(GameResult result) {
  switch (result) {
    case GameResult::UNKNOWN:
      return "UNKNOWN";
    case GameResult::WHITE_WIN:
      return "WHITE_WIN";
    case GameResult::BLACK_WIN:
      return "BLACK_WIN";
    case GameResult::DRAW:
      return "DRAW";
    case GameResult::UNFINISHED:
      return "UNFINISHED";
    case GameResult::BOTH_LOSE:
      return "BOTH_LOSE";
  }
  return nullptr;
}

bool CallGameGet(Variable& result, const std::string& word, const std::string& arg, Tourney& t) {
  // The kind of answer is settled before the game is looked up. That rejects unknown words early
  // and lets a missing game give 0 or a pair of quotes, whichever suits the function.
  enum class Form { Number, Text } form;
  if (Is(word, "GameGetRound") || Is(word, "GameGetSub") || Is(word, "GameGetWhite") || Is(word, "GameGetBlack"))
    form = Form::Number;
  else if (Is(word, "GameGetStatus") || Is(word, "GameGetResult") || Is(word, "GameGetPgnFile") ||
           Is(word, "GameGetCmdLine"))
    form = Form::Text;
  else
    return false;
  const Game* game = FindGame(t, N(D(arg)));
  if (game == nullptr) {
    if (form == Form::Number)
      Number(result, 0);
    else
      Text(result, kEmptyString);
    return true;
  }
  if (Is(word, "GameGetRound"))
    Number(result, game->Round);
  else if (Is(word, "GameGetSub"))
    Number(result, game->SubRound);
  else if (Is(word, "GameGetWhite"))
    Number(result, game->WhiteNumber);
  else if (Is(word, "GameGetBlack"))
    Number(result, game->BlackNumber);
  else if (Is(word, "GameGetPgnFile"))
    Text(result, game->PgnFile);
  else if (Is(word, "GameGetCmdLine"))
    Text(result, game->CmdLine());
  else {
    // Of the names let through above, only GameGetStatus and GameGetResult are left at this point.
    const char* name = Is(word, "GameGetStatus") ? StatusName(game->Status) : ResultName(game->Result);
    if (name == nullptr) return false;
    Text(result, Quote(name, false));
  }
  return true;
}

// Writes one entry for each of the player's games: a mark, the player's colour, the opponent's
// number and the game's number in brackets. A win with White against player 3 in game 12 gives
// "+W03(12) ", including the space at the end.
std::string Opponents(const Player& player, const Tourney& t) {
  std::string text;
  for (int32_t index : player.GameIndices) {
    // Skips indices that don't point into the game list. The test for negative values comes first
    // because the cast would turn them into huge ones.
    if (index < 0 || static_cast<std::size_t>(index) >= t.Games.size()) continue;
    const Game& game = *t.Games[index];
    const bool white = game.WhiteNumber == player.Number;
    const bool black = !white && game.BlackNumber == player.Number;
    // This mark remains when the result is neither a win nor a draw, so a finished game lost by
    // both sides shows '*'.
    char mark = game.Status == GameStatus::READY ? '*' : ' ';
    if (white || black) {
      // The result is seen from this player's side, so a White win is '-' for the player who had
      // Black.
      if (game.Result == GameResult::WHITE_WIN)
        mark = white ? '+' : '-';
      else if (game.Result == GameResult::DRAW)
        mark = '=';
      else if (game.Result == GameResult::BLACK_WIN)
        mark = white ? '-' : '+';
    }
    // Two numbers of at most 11 characters, five other characters and the closing zero come to 28,
    // well within the buffer.
    char buffer[64];
    if (white)
      std::snprintf(buffer, sizeof buffer, "%cW%02d(%d) ", mark, game.BlackNumber, game.Number);
    else
      std::snprintf(buffer, sizeof buffer, "%cB%02d(%d) ", mark, game.WhiteNumber, game.Number);
    text += buffer;
  }
  return text;
}

bool CallPlayerGet(Variable& result, const std::string& word, const std::string& arg, Tourney& t) {
  // As in CallGameGet, the form decides what a missing player gives. It also limits the
  // recalculation of the scores to the functions that return a number.
  enum class Form { Number, Text } form;
  if (Is(word, "PlayerGetName") || Is(word, "PlayerGetExe") || Begins(word, "PlayerGetWhite") ||
      Is(word, "PlayerGetGroup") || Begins(word, "PlayerGetBlack") || Is(word, "PlayerGetDir") ||
      Begins(word, "PlayerGetInit") || Is(word, "PlayerGetOpponents"))
    form = Form::Text;
  else if (Is(word, "PlayerGetRank") || Is(word, "PlayerGetPoints") || Begins(word, "PlayerGetBuch") ||
           Is(word, "PlayerGetSB"))
    form = Form::Number;
  else
    return false;
  const std::string text = D(arg);
  int number = N(text);
  // A text that reads as 0 is taken as the beginning of a player's name. If nobody matches, the
  // number stays 0 and the range check below yields no player.
  if (number == 0) number = PlayerByNamePrefix(t, text);
  // Numbers count from 1 and the list from 0. The lower bound is tested first, so a negative
  // number never reaches the unsigned comparison.
  const Player* player =
      number >= 1 && static_cast<std::size_t>(number) <= t.Players.size() ? t.Players[number - 1].get() : nullptr;
  if (player == nullptr) {
    if (form == Form::Number)
      Number(result, 0);
    else
      Text(result, kEmptyString);
    return true;
  }
  // The Runner rewrites the standings at its own pace: a handler of the end
  // of a game reads them as they stand after that game.
  if (form == Form::Number) t.UpdateScores();
  // The scores are kept in quarters and rounded down to whole points: 10 quarters are 2.5 points
  // and give 2.
  auto whole = [](int32_t quarters) { return std::floor(quarters / 4.0); };
  if (Is(word, "PlayerGetName"))
    Text(result, player->Name);
  else if (Is(word, "PlayerGetExe"))
    Text(result, player->ProgramExe);
  else if (Begins(word, "PlayerGetWhite"))
    Text(result, player->WhiteOptions);
  else if (Is(word, "PlayerGetGroup"))
    Text(result, player->Group);
  else if (Begins(word, "PlayerGetBlack"))
    Text(result, player->BlackOptions);
  else if (Is(word, "PlayerGetDir"))
    Text(result, player->Dir);
  else if (Begins(word, "PlayerGetInit"))
    Text(result, player->InitString);
  else if (Is(word, "PlayerGetOpponents"))
    Text(result, Opponents(*player, t));
  else if (Is(word, "PlayerGetRank"))
    Number(result, player->Rank);
  else if (Is(word, "PlayerGetPoints"))
    Number(result, whole(player->Points));
  else if (Begins(word, "PlayerGetBuch"))
    Number(result, whole(player->Buchholz));
  else
    Number(result, whole(player->SonnebornBerger));
  return true;
}

// ---- NextGame ----

int GameResultFromText(const std::string& value) {
  // The beginning of the text decides, so both "1-0" and "white" mean a White win, "1/2-1/2" a
  // draw and "0-1" a Black win. Black needs two letters because "both" starts with a b as well.
  if (StartsWithNoCase(value, "1-") || StartsWithNoCase(value, "w")) return static_cast<int>(GameResult::WHITE_WIN);
  if (StartsWithNoCase(value, "1/") || StartsWithNoCase(value, "d")) return static_cast<int>(GameResult::DRAW);
  if (StartsWithNoCase(value, "0") || StartsWithNoCase(value, "bl")) return static_cast<int>(GameResult::BLACK_WIN);
  if (StartsWithNoCase(value, "un")) return static_cast<int>(GameResult::UNKNOWN);
  if (StartsWithNoCase(value, "both")) return static_cast<int>(GameResult::BOTH_LOSE);
  // Matches takes 0 as no condition, so a text that isn't recognised doesn't restrict the search.
  return 0;
}

int GameStatusFromText(const std::string& value) {
  // Three letters are enough, whatever their case. As with the results, a text that isn't
  // recognised gives 0 and sets no condition.
  if (EqualNoCaseN(value, "not", 3)) return static_cast<int>(GameStatus::NOTHING_DONE);
  if (EqualNoCaseN(value, "spo", 3)) return static_cast<int>(GameStatus::SPOOLED);
  if (EqualNoCaseN(value, "rea", 3)) return static_cast<int>(GameStatus::READY);
  return 0;
}

// A field of 0 accepts any game, and the fields that are set must all agree. The player condition
// is met by either colour, while white and black each look at one side. A filter with player 2 and
// round 3 accepts player 2's games of round 3 with either colour.
bool Matches(const GameFilter& f, const Game& g) {
  if (f.player != 0 && g.WhiteNumber != f.player && g.BlackNumber != f.player) return false;
  if (f.white != 0 && g.WhiteNumber != f.white) return false;
  if (f.black != 0 && g.BlackNumber != f.black) return false;
  if (f.round != 0 && g.Round != f.round) return false;
  if (f.subround != 0 && g.SubRound != f.subround) return false;
  if (f.status != 0 && static_cast<int>(g.Status) != f.status) return false;
  if (f.result != 0 && static_cast<int>(g.Result) != f.result) return false;
  return true;
}

// Follows the order of the list, not the size of the numbers: in a list numbered 4, 9, 7 the game
// after 9 is 7. Number 0 asks for the first game. A negative or unknown number gives -1, and so
// does the last game.
int NextGameAfterNumber(const Tourney& t, int number) {
  if (number < 0) return -1;
  if (number == 0) return t.Games.empty() ? -1 : t.Games.front()->Number;
  std::size_t index = 0;
  if (FindGame(t, number, &index) == nullptr || index + 1 >= t.Games.size()) return -1;
  return t.Games[index + 1]->Number;
}

// Reads options with their values, plus an optional start number, and returns the first later game
// that fits. For the arguments -white 2 10 it looks behind game 10 for a game in which player 2
// has White.
int NextGameFiltered(const Tourney& t, const std::vector<std::string>& args) {
  GameFilter filter;
  int start = 0;
  bool unknownPlayer = false;
  // Accepts a number or the beginning of a name. A name that matches nobody must be remembered
  // separately, since the 0 left in the filter would otherwise accept every player.
  auto playerNumber = [&](const std::string& value) {
    int number = N(value);
    if (number == 0) number = PlayerByNamePrefix(t, value);
    if (number == 0) unknownPlayer = true;
    return number;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string option = D(args[i]);
    if (EqualNoCase(option, "-all")) {
      filter.all = true;
      continue;
    }
    // An option in last place has no value. It matches none of the branches that need one and sets
    // no condition.
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? D(args[i + 1]) : std::string();
    bool consumed = hasValue;
    if (hasValue && EqualNoCaseN(option, "-pla", 4))
      filter.player = playerNumber(value);
    else if (hasValue && EqualNoCaseN(option, "-whi", 4))
      filter.white = playerNumber(value);
    else if (hasValue && EqualNoCaseN(option, "-bla", 4))
      filter.black = playerNumber(value);
    else if (hasValue && EqualNoCaseN(option, "-ro", 3))
      filter.round = N(value);
    else if (hasValue && EqualNoCaseN(option, "-sub", 4))
      filter.subround = N(value);
    else if (hasValue && EqualNoCaseN(option, "-sta", 4))
      filter.status = GameStatusFromText(value);
    else if (hasValue && EqualNoCaseN(option, "-res", 4))
      filter.result = GameResultFromText(value);
    else {
      consumed = false;
      // A plain number among the options is the game to start after. If there are several, the
      // last one counts, and other unknown words are passed over.
      if (IsNumber(args[i])) start = N(option);
    }
    // Steps over the value just used; otherwise the 3 in "-round 3" would also be read as the
    // start number.
    if (consumed) ++i;
  }
  // A player named by a text that matches nobody: no game can match.
  if (unknownPlayer && !filter.all) return -1;
  // The search begins behind the start game, so a script can pass in the number it got last and
  // walk through the matches one after another. An unknown start number ends the search with -1
  // instead of starting over, which keeps such a loop from running forever.
  std::size_t from = 0;
  if (start != 0) {
    std::size_t index = 0;
    if (start < 0 || FindGame(t, start, &index) == nullptr) return -1;
    from = index + 1;
  }
  for (std::size_t i = from; i < t.Games.size(); ++i)
    if (filter.all || Matches(filter, *t.Games[i])) return t.Games[i]->Number;
  return -1;
}

// Without arguments it gives the first game, with a single number the game after that one, and
// with anything else it runs the filtered search. The call counts as handled even when no game is
// found, because -1 is the answer then.
bool CallNextGame(Variable& result, const std::vector<std::string>& args, Tourney& t) {
  if (args.empty())
    Number(result, t.Games.empty() ? -1 : t.Games.front()->Number);
  else if (args.size() == 1 && IsNumber(args[0]))
    Number(result, NextGameAfterNumber(t, N(D(args[0]))));
  else
    Number(result, NextGameFiltered(t, args));
  return true;
}

}  // namespace

// The word is checked before the tourney, so words that belong elsewhere return false without
// touching the mutex. NextGame is accepted with any number of arguments, the TourneyGet names only
// with none, and the GameGet and PlayerGet names only with one.
bool CallTourneyBuiltin(Variable& result, const std::string& word, const std::vector<std::string>& args,
                        Tourney* tourney) {
  const bool nextGame = Is(word, "NextGame");
  const bool tourneyGet = args.empty() && IsTourneyGetName(word);
  const bool gameGet = args.size() == 1 && Begins(word, "GameGet");
  const bool playerGet = args.size() == 1 && Begins(word, "PlayerGet");
  if (!nextGame && !tourneyGet && !gameGet && !playerGet) return false;
  if (tourney == nullptr) return false;
  // Held until the answer is stored, since the functions below follow pointers into the game and
  // player lists, and some PlayerGet calls recalculate the scores.
  std::lock_guard lock(tourney->Mutex());
  if (nextGame) return CallNextGame(result, args, *tourney);
  if (tourneyGet) return CallTourneyGet(result, word, *tourney);
  if (gameGet) return CallGameGet(result, word, args[0], *tourney);
  return CallPlayerGet(result, word, args[0], *tourney);
}

}  // namespace app
