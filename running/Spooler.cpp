/*
 * Prepares games for the Runner: picks them by number, round, player or all at once, and builds
 * the command line that starts the board for each. Every selection ends in SpoolGame, which does
 * the checks, clears away an old PGN file and marks the game as spooled with a rising queue
 * number. The command line is put together from the tourney, the settings, the opening and both
 * players, with white as the board's first engine. The settings' lock is held just long enough to
 * copy what is needed, while the tourney's mutex stays with the caller throughout.
 */
#include "running/Spooler.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/Files.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "running/OpeningPlan.h"
#include "running/ResultCollector.h"
#include "running/RunningContext.h"
#include "script/Events.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Game.h"
#include "tourney/Player.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace text;
using namespace script;
using namespace settings;
using namespace tourney;

namespace running {

namespace Spooler {

namespace {

bool HasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

// Lowest round among the NOTHING_DONE games; the first such game in list
// order wins a tie. nullptr when there is none.
Game* FirstWaitingGameOfLowestRound(Tourney& tourney) { return tourney.FirstWaitingGame(); }

// Reads the whole file in binary and looks for a result at its end; a file that cannot be opened
// counts as incomplete.
bool HoldsWholeGame(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ResultCollector::EndsWithResult(text);
}

// A SPOOLED game passes too, which is what makes respooling possible; nullptr means an unknown
// number or a READY game.
Game* FirstUnfinishedGameWithNumber(Tourney& tourney, int32_t number) {
  Game* game = tourney.FindGame(number);
  return game != nullptr && game->Status != GameStatus::READY ? game : nullptr;
}

// Appends one engine's directory, command and options, each followed by a blank. With an init
// string the command is wrapped in single quotes, and a program with a blank gets double quotes
// inside them: program "my engine" with init string "x" gives /fcp='"my engine" x' for white.
void AppendEngine(std::string& line, const Player* player, const std::string& dirOption, const char* programOption,
                  bool white) {
  const std::string dir = player != nullptr ? player->Dir : std::string();
  const std::string program = player != nullptr ? player->ProgramExe : std::string();
  const std::string init = player != nullptr ? player->InitString : std::string();
  std::string options;
  if (player != nullptr) options = white ? player->WhiteOptions : player->BlackOptions;

  // Without a directory the option is left out altogether, whereas the program option is written
  // even when the program is empty.
  if (!dir.empty()) line += dirOption + Process::ShellWord(dir) + " ";
  // The engine's own command goes to the board as the operator wrote it.
  line += programOption;
  if (!init.empty()) line += "'";
  line += HasBlank(program) ? "\"" + program + "\"" : program;
  if (!init.empty()) line += " " + init + "'";
  line += " ";
  if (!options.empty()) line += options + " ";
  // The player's engine settings go with the colour it plays.
  if (player != nullptr) line += player->Engine.BoardOptions(white ? 'f' : 's');
}

// The /tc value: whole minutes, then ":" and two-digit seconds when there
// are any (decimals kept): 300 is "5", 90 "1:30", 2.5 "0:02.5".
std::string TimeControlText(double seconds) {
  const double minutes = std::trunc(seconds / 60);
  const double rest = seconds - minutes * 60;
  std::string text = SecondsText(minutes);
  // Compares the printed text, not the number, so a rest that prints as "0" adds nothing. Below
  // ten a zero is put in front: 65 seconds gives "1:05".
  if (SecondsText(rest) != "0") text += (rest < 10 ? ":0" : ":") + SecondsText(rest);
  return text;
}

}  // namespace

std::string PgnPathFor(const Tourney& tourney, int32_t gameNumber) { return OwnPgnPath(tourney.FilesPath, gameNumber); }

// Each piece ends in a blank, so the pieces and the opening's options can be joined without
// separators. A limit of 0 is off and leaves no trace on the line.
std::string SettingsOptions(const Settings& s) {
  std::string options;
  if (s.MoveTime > 0) options += "/st " + SecondsText(s.MoveTime) + " ";
  // Node and depth limits are written once per engine, with the same value for both sides.
  if (s.SearchNodes > 0) options += Format("/fnodes %d /snodes %d ", s.SearchNodes, s.SearchNodes);
  if (s.SearchDepth > 0) options += Format("/fdepth %d /sdepth %d ", s.SearchDepth, s.SearchDepth);
  if (s.AdjudicateDrawCount > 0)
    options += Format("/adjDrawMove %d /adjDrawCount %d /adjDrawScore %d ", s.AdjudicateDrawMove, s.AdjudicateDrawCount,
                      s.AdjudicateDrawScore);
  if (s.AdjudicateWinCount > 0)
    options += Format("/adjWinCount %d /adjWinScore %d ", s.AdjudicateWinCount, s.AdjudicateWinScore);
  if (s.AdjudicateMaxMoves > 0) options += Format("/adjMaxMoves %d ", s.AdjudicateMaxMoves);
  // Passed only when it differs from the board's own default.
  if (s.TimeMargin != Settings::kBoardTimeMargin) options += Format("/timeMargin %d ", s.TimeMargin);
  // Needs both a piece count and a path; either one alone adds nothing.
  if (s.SyzygyPieces > 0 && !s.SyzygyPath.empty())
    options += "/syzygyPath=" + Process::ShellWord(s.SyzygyPath) + Format(" /syzygyPieces %d ", s.SyzygyPieces);
  // A relative file is the start directory's, whatever directory the board
  // plays in.
  if (!s.EpdOut.empty()) options += "/epdOut=" + Process::ShellWord(Files::FromStartDirectory(s.EpdOut)) + " ";
  if (s.PgnExtras) options += "/pgnExtras ";
  if (s.Variant == "fischerandom") options += "/variant fischerandom ";
  return options;
}

std::string ComposeCommandLine(const Tourney& tourney, const std::string& winboardPath, const std::string& pgnPath,
                               const Player* white, const Player* black, const std::string& gameOptions) {
  std::string line;
  // Paths and file names are single words for the shell whatever they hold.
  line += "@" + Process::ShellWord(winboardPath) + " ";
  line += tourney.Ponder ? " /ponder " : " /xponder ";
  line += "/cp /mg 1 /sgf=" + Process::ShellWord(pgnPath) + " /tc " + TimeControlText(tourney.Time);
  // With a moves-per-session count the increment is given as -1 and tourney.Inc is not used: Mps
  // 40 gives "/inc -1 /mps 40". With Mps 0 the increment in seconds is passed.
  line += tourney.Mps != 0 ? std::string(" /inc -1 ") : " /inc " + SecondsText(tourney.Inc) + " ";
  line += "/mps " + std::to_string(tourney.Mps) + " ";
  line += "/clock /thinking /xlegal ";
  line += gameOptions;
  if (!tourney.WhiteOptions.empty()) line += tourney.WhiteOptions + " ";
  if (!tourney.BlackOptions.empty()) line += tourney.BlackOptions + " ";
  AppendEngine(line, white, "/fd=", "/fcp=", true);
  AppendEngine(line, black, "/sd=", "/scp=", false);
  line += " /debug /xexit /xpopup /autoflag ";
  return line;
}

// Every check that can refuse the game comes before the old PGN file is removed, so a false return
// never costs a file here. False also covers a game that was collected instead of spooled.
bool SpoolGame(Tourney& tourney, int32_t number, const RunningContext& context) {
  if (number == 0) {
    Game* next = FirstWaitingGameOfLowestRound(tourney);
    if (next == nullptr) {
      context.output.Print("All games are either ready or spooled!\n");
      return false;
    }
    number = next->Number;
  }
  Game* game = FirstUnfinishedGameWithNumber(tourney, number);
  if (game == nullptr) return false;
  if (tourney.IsBeingPlayed(*game)) {
    // Spooling it again would delete the file the board is writing.
    tourney.ReportBeingPlayed(*game, "it is left as it is");
    return false;
  }
  std::string opening;
  std::string winboardPath;
  std::string settingsOptions;
  {
    // Spooling runs on the Runner's thread too (AutoRun), while the Set
    // command may change settings.
    const auto settingsLock = context.settings.Lock();
    // The results are copied into local strings, so the file work and the command line below need
    // no settings lock. The order of locking is the tourney's mutex first, then the settings.
    if (!context.openings.BoardOptionsFor(tourney, *game, opening, context.output, context.settings)) return false;
    winboardPath = context.settings.WinboardPath;
    settingsOptions = SettingsOptions(context.settings);
  }

  const std::string pgnFile = PgnPathFor(tourney, number);
  // A spooled game whose board wrote the whole game (it played on after the
  // program was ended) is collected, not played again.
  if (game->Status == GameStatus::SPOOLED && game->PgnFile == pgnFile && HoldsWholeGame(OpenablePath(pgnFile))) {
    ResultCollector::CollectResult(tourney, number, context);
    // False because nothing joined the queue, although the game may now have its result. The test
    // above also wants the stored path to equal the present one; otherwise the file need not
    // belong to this spooling.
    return false;
  }
  // An old file of the same name would be taken for this game's result.
  if (Files::IsReadable(OpenablePath(pgnFile))) Files::Remove(OpenablePath(pgnFile));

  // The opening's options go before those from the settings, and both have to end in a blank
  // because they are joined directly.
  const std::string cmdLine =
      ComposeCommandLine(tourney, winboardPath, pgnFile, tourney.FindByNumber(game->WhiteNumber),
                         tourney.FindByNumber(game->BlackNumber), opening + settingsOptions);
  // The counter advances only here, so a respooled game gets a higher number than all games
  // spooled before it and loses its old place.
  game->Spool(pgnFile, cmdLine, tourney.SpoolCounter++);
  context.output.Print("Game %d spooled.\n", number);
  RaiseSpoolGameEvent(number);
  return true;
}

// Round 0 picks the lowest round with a waiting game: with games waiting in rounds 2 and 3 it
// spools round 2.
bool SpoolRound(Tourney& tourney, int32_t round, const RunningContext& context) {
  if (round == 0) {
    Game* next = FirstWaitingGameOfLowestRound(tourney);
    if (next == nullptr) {
      context.output.Print("All games are either spooled or ready!\n");
      return false;
    }
    round = next->Round;
  }
  // Numbers first: the list does not change here, but this keeps the loop
  // independent of what spooling does to a game.
  std::vector<int32_t> numbers;
  // SPOOLED games are included, so naming a round again gives its queued games new command lines
  // and later places.
  for (auto& game : tourney.Games)
    if (game->Round == round && game->Status != GameStatus::READY) numbers.push_back(game->Number);
  bool spooled = false;
  // SpoolGame stands left of ||; the other way round, the loop would stop spooling after the first
  // success.
  for (int32_t number : numbers) spooled = SpoolGame(tourney, number, context) || spooled;
  return spooled;
}

// A round robin is spooled round by round from 1, which queues the games in round order and takes
// already SPOOLED games along. Other types take the NOTHING_DONE games in list order and leave
// queued ones where they are.
bool SpoolAll(Tourney& tourney, const RunningContext& context) {
  bool spooled = false;
  if (tourney.Type == TourneyType::ROUND_ROBIN) {
    for (int32_t round = 1; round <= tourney.Rounds; ++round) spooled = SpoolRound(tourney, round, context) || spooled;
    return spooled;
  }
  std::vector<int32_t> numbers;
  for (auto& game : tourney.Games)
    if (game->Status == GameStatus::NOTHING_DONE) numbers.push_back(game->Number);
  for (int32_t number : numbers) spooled = SpoolGame(tourney, number, context) || spooled;
  return spooled;
}

// Takes only games still waiting, unlike SpoolRound, so a player's queued games keep their places.
bool SpoolPlayer(Tourney& tourney, int32_t playerNumber, const RunningContext& context) {
  if (tourney.FindByNumber(playerNumber) == nullptr) {
    context.output.Print("Player number %d does not exist in this tourney!\n", playerNumber);
    return false;
  }
  std::vector<int32_t> numbers;
  for (auto& game : tourney.Games)
    if (game->Status == GameStatus::NOTHING_DONE && game->Involves(playerNumber)) numbers.push_back(game->Number);
  bool spooled = false;
  for (int32_t number : numbers) spooled = SpoolGame(tourney, number, context) || spooled;
  // Tests the list, not spooled: when games were waiting but SpoolGame refused them, this message
  // would be untrue.
  if (numbers.empty())
    context.output.Print("All games of player %d are already either spooled or ready!\n", playerNumber);
  return spooled;
}

namespace {

// Compares two characters without regard to case, so "-R" and "-round" both count as "-r"; the
// length test turns away a lone "-".
bool IsOption(const std::string& word, const char* option) { return EqualNoCaseN(word, option, 2) && word.size() >= 2; }

void SpoolPlayerArgument(Tourney& tourney, const std::vector<std::string>& args, const RunningContext& context) {
  if (args.size() < 2) {
    context.output.Print("You must specify player.\n");
    return;
  }
  // A number wins over a name: only a word that reads as 0 is looked up among the tourney's
  // players, and 0 from that lookup means not found.
  int32_t number = TextToInt(args[1]);
  if (number == 0) number = tourney.FindTourneyPlayer(args[1]);
  if (number == 0) {
    context.output.Print("Can't find player '%s'.\n", args[1].c_str());
    return;
  }
  SpoolPlayer(tourney, number, context);
}

// A missing number becomes 0, which SpoolGame and SpoolRound take as the next game or round.
int32_t OptionalNumber(const std::vector<std::string>& args) { return args.size() >= 2 ? TextToInt(args[1]) : 0; }

}  // namespace

// The board's path is checked before the arguments are looked at, so with an unreadable path no
// form of the command spools anything.
void SpoolCommand(Tourney& tourney, const std::vector<std::string>& args, const RunningContext& context) {
  std::string path;
  {
    // The lock ends with this block, before SpoolGame takes it again.
    const auto lock = context.settings.Lock();
    path = context.settings.WinboardPath;
  }
  if (!Files::IsReadable(path)) {
    context.output.Print("Your Winboard path is incorrect; I can't open file\n");
    context.output.Print("'%s'. There's no use spooling games with incorrect winboard path.\n", path.c_str());
    return;
  }
  if (args.empty()) {
    context.output.Print("Spooling the next game.\n");
    SpoolGame(tourney, 0, context);
    return;
  }
  const std::string& first = args[0];
  if (IsOption(first, "-n")) {
    SpoolGame(tourney, 0, context);
  } else if (IsOption(first, "-a")) {
    // This test matters for a round robin, where SpoolAll would otherwise spool the queued games
    // again even with none waiting.
    const bool anyToSpool = std::any_of(tourney.Games.begin(), tourney.Games.end(),
                                        [](const auto& game) { return game->Status == GameStatus::NOTHING_DONE; });
    if (anyToSpool)
      SpoolAll(tourney, context);
    else
      context.output.Print(tourney.Games.empty() ? "No game spooled: the tourney has no games yet (CreateRRGames, "
                                                   "CreateGauntletGames or Pair create them).\n"
                                                 : "No game spooled: every game is played or spooled already.\n");
  } else if (IsOption(first, "-r")) {
    SpoolRound(tourney, OptionalNumber(args), context);
  } else if (IsOption(first, "-g")) {
    SpoolGame(tourney, OptionalNumber(args), context);
  } else if (IsOption(first, "-p")) {
    SpoolPlayerArgument(tourney, args, context);
  } else if (TextToInt(first) != 0) {
    // A bare number names a game, so "12" does the same as "-g 12"; "0" ends in the message below
    // instead.
    SpoolGame(tourney, TextToInt(first), context);
  } else {
    context.output.Print("I just don't know what you mean by '%s'.\n", first.c_str());
  }
}

}  // namespace Spooler

}  // namespace running
