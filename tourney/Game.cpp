/*
 * Carries a tourney game through its states, prints it, stores it as a record, selects games by
 * typed options and works out where their PGN files lie. The methods that change a game set its
 * fields first and then call Changed, which hands the owner the game and the status it had before.
 * Command lines are split around the game's file name, so PgnFile and Number have to be right
 * before a line is kept. Reading a record is the exception to the reporting: it fills the fields
 * without telling the owner.
 */
#include "tourney/Game.h"

#include "platform/Files.h"
#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/FileRecord.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace text;

namespace tourney {

Game::~Game() = default;

const char* StatusText(GameStatus status) {
  switch (status) {
    case GameStatus::NOTHING_DONE:
      return "NOTHING DONE";
    case GameStatus::SPOOLED:
      return "SPOOLED";
    case GameStatus::READY:
      return "READY";
  }
  return "";
}

const char* ResultText(GameResult result) {
  switch (result) {
    case GameResult::WHITE_WIN:
      return "1-0";
    case GameResult::BLACK_WIN:
      return "0-1";
    case GameResult::DRAW:
      return "1/2";
    case GameResult::BOTH_LOSE:
      return "0-0";
    default:
      return " * ";
  }
}

// Counted in quarters of a point: a win is 4 and a draw 2 for each side, so a won or drawn game
// hands out 4 in all. BOTH_LOSE and the unresolved results give 0 to both.
int32_t WhitePointsOf(GameResult result) {
  if (result == GameResult::WHITE_WIN) return 4;
  if (result == GameResult::DRAW) return 2;
  return 0;
}

int32_t BlackPointsOf(GameResult result) {
  if (result == GameResult::BLACK_WIN) return 4;
  if (result == GameResult::DRAW) return 2;
  return 0;
}

bool IsUnresolved(GameResult result) { return result == GameResult::UNKNOWN || result == GameResult::UNFINISHED; }

namespace {

const char* ListResultPart(GameResult result) {
  switch (result) {
    case GameResult::WHITE_WIN:
      return "   1 - 0    ";
    case GameResult::BLACK_WIN:
      return "   0 - 1    ";
    case GameResult::DRAW:
      return "   1 / 2";
    case GameResult::BOTH_LOSE:
      return "   0 - 0    ";
    default:
      return "     *";
  }
}

}  // namespace

void Game::Spool(const std::string& pgnFile, const std::string& cmdLine, uint32_t spoolOrder) {
  // Saved first because the owner is told after the fields are overwritten and could no longer see
  // the old status.
  const GameStatus before = Status;
  // Has to come before KeptCommand, which asks OwnPart for the name to cut out. With a stale name
  // the line would still read back correctly, but it might not be split and so not be shared with
  // other games.
  PgnFile = pgnFile;
  command_ = KeptCommand(cmdLine);
  RunPrefix.clear();
  Status = GameStatus::SPOOLED;
  SpoolOrder = spoolOrder;
  Changed(before);
}

// Only the status moves; file name, command line and spool order stay as they were until Spool
// sets them.
void Game::MarkSpooled() {
  const GameStatus before = Status;
  Status = GameStatus::SPOOLED;
  Changed(before);
}

// PgnFile and the command line stay, so the game's file can still be found after the result is in.
void Game::Finish(GameResult result) {
  const GameStatus before = Status;
  Status = GameStatus::READY;
  Result = result;
  Changed(before);
}

// The command line outlives the file name: command_ holds its own copy of the part cut out, so
// CmdLine still returns the whole old line. Result is not reset either.
void Game::Unspool() {
  const GameStatus before = Status;
  Status = GameStatus::NOTHING_DONE;
  PgnFile.clear();
  Changed(before);
}

// Unlike Unspool this keeps PgnFile. The old Result also stays until the next Finish, so Status
// has to be looked at before Result is believed.
void Game::Replay() {
  const GameStatus before = Status;
  Status = GameStatus::NOTHING_DONE;
  Changed(before);
}

void Game::ForgetPgnFile() {
  PgnFile.clear();
  // Passing the present status as the old one tells the owner that something changed, but not the
  // status.
  Changed(Status);
}

void Game::SetCommandLine(const std::string& cmdLine) {
  command_ = KeptCommand(cmdLine);
  Changed(Status);
}

// With an owner, the shared part comes from the owner's pool; a game without one gets a copy of
// its own. CmdLine gives the same text either way.
GameCommand Game::KeptCommand(const std::string& cmdLine) const {
  return Owner != nullptr ? Owner->Commands().Keep(cmdLine, OwnPart()) : GameCommand::Of(cmdLine, OwnPart());
}

// The name need not be the full path, since the split searches for it inside the line: game 12
// without a PgnFile gives "g12.PGN", which is found in a line holding "games/g12.PGN".
std::string Game::OwnPart() const {
  // A finished game's file name is forgotten, but its line still holds it.
  return PgnFile.empty() ? "g" + std::to_string(Number) + ".PGN" : PgnFile;
}

void Game::Changed(GameStatus before) const {
  if (Owner != nullptr) Owner->GameChanged(*this, before);
}

void Game::ListLine(Output& out) const {
  // Without an owner the width stays 0, and "%-*s" then prints the names unpadded.
  int width = 0;
  int subRounds = 1;
  if (Owner != nullptr) {
    if (Owner->MaxNameLength < 6) Owner->ComputeNameWidth();
    width = Owner->MaxNameLength;
    subRounds = Owner->SubRounds;
  }
  const std::string white = ShowControls(WhiteName);
  const std::string black = ShowControls(BlackName);
  if (subRounds > 1) {
    out.Print("%3d. Round %2d-%d  %3d.%-*s - %3d.%-*s   -", Number, Round, SubRound, WhiteNumber, width, white.c_str(),
              BlackNumber, width, black.c_str());
  } else {
    out.Print("%3d. Round %2d  %3d.%-*s - %3d.%-*s   -", Number, Round, WhiteNumber, width, white.c_str(), BlackNumber,
              width, black.c_str());
  }
  switch (Status) {
    case GameStatus::READY:
      out.Print("READY       %s", ListResultPart(Result));
      break;
    case GameStatus::NOTHING_DONE:
      out.Print("NOTHING DONE");
      break;
    case GameStatus::SPOOLED:
      out.Print("SPOOLED     ");
      break;
  }
  out.Print("\n");
}

void Game::Display(Output& out) const {
  out.Print("Game number %d:\n", Number);
  out.Print("    Round : %2d", Round);
  if (SubRound != 0) {
    out.Print(" - %d\n", SubRound);
  } else {
    out.Print("\n");
  }
  out.Print("    White : %2d %s\n", WhiteNumber, ShowControls(WhiteName).c_str());
  out.Print("    Black : %2d %s\n", BlackNumber, ShowControls(BlackName).c_str());
  switch (Status) {
    case GameStatus::NOTHING_DONE:
      out.Print("    Status:  NOTHING DONE\n");
      break;
    case GameStatus::SPOOLED:
      out.Print("    Status:  SPOOLED\n    PgnFile: '%s'\n", PgnFile.c_str());
      out.Print("    CmdLine: %s\n", CmdLine().c_str());
      break;
    case GameStatus::READY:
      out.Print("    Status:  READY\n");
      switch (Result) {
        case GameResult::UNKNOWN:
          out.Print("    Result: UNKNOWN\n");
          break;
        case GameResult::WHITE_WIN:
          out.Print("    Result: 1 - 0\n");
          break;
        case GameResult::BLACK_WIN:
          out.Print("    Result: 0 - 1\n");
          break;
        case GameResult::DRAW:
          out.Print("    Result: 1/2 - 1/2\n");
          break;
        case GameResult::UNFINISHED:
          out.Print("    Result: UNFINISHED\n");
          break;
        case GameResult::BOTH_LOSE:
          break;
      }
      break;
  }
}

// The order of these lines is the file format, and ReadRecord has to follow it exactly. Status and
// result are stored as their enum numbers, so renumbering an enumerator would change the meaning
// of saved files. The command line is written joined, which keeps the split out of the file.
void Game::WriteRecord(FileRecord& file) const {
  file.WriteInt(BlackNumber);
  file.WriteInt(Number);
  file.WriteInt(static_cast<int32_t>(Result));
  file.WriteInt(Round);
  file.WriteInt(SpoolOrder);
  file.WriteInt(static_cast<int32_t>(Status));
  file.WriteInt(SubRound);
  file.WriteInt(WhiteNumber);
  file.WriteText(CmdLine());
  file.WriteText(RunPrefix);
  file.WriteText(BlackName);
  file.WriteText(PgnFile);
  file.WriteText(WhiteName);
}

bool Game::ReadRecord(FileRecord& file, GameCommandPool* pool) {
  // The locals start from the present values because ReadInt leaves its argument alone when a line
  // holds no number. The && chain stops at the first missing line, so the fields after it keep
  // what they had.
  int result = static_cast<int>(Result);
  int status = static_cast<int>(Status);
  std::string cmdLine = CmdLine();
  bool ok = file.ReadInt(BlackNumber) && file.ReadInt(Number) && file.ReadInt(result) && file.ReadInt(Round) &&
            file.ReadInt(SpoolOrder) && file.ReadInt(status) && file.ReadInt(SubRound) && file.ReadInt(WhiteNumber) &&
            file.ReadText(cmdLine) && file.ReadText(RunPrefix) && file.ReadText(BlackName) && file.ReadText(PgnFile) &&
            file.ReadText(WhiteName);
  // Done only after the whole record is read: OwnPart needs Number and PgnFile, and PgnFile comes
  // after the command line in the file.
  command_ = pool != nullptr ? pool->Keep(cmdLine, OwnPart()) : GameCommand::Of(cmdLine, OwnPart());
  Result = static_cast<GameResult>(result);
  Status = static_cast<GameStatus>(status);
  return ok;
}

// All conditions set must hold together, and "-all" overrides them. Zero can stand for no
// condition in status and result because their enum values start at 1. A player number of -1 does
// count as a condition and matches no game with ordinary numbers.
bool GameFilter::Matches(const Game& game) const {
  if (all) return true;
  if (number != 0 && game.Number != number) return false;
  if (player != 0 && game.WhiteNumber != player && game.BlackNumber != player) return false;
  if (white != 0 && game.WhiteNumber != white) return false;
  if (black != 0 && game.BlackNumber != black) return false;
  if (round != 0 && game.Round != round) return false;
  if (subround != 0 && game.SubRound != subround) return false;
  if (status != 0 && static_cast<int32_t>(game.Status) != status) return false;
  if (result != 0 && static_cast<int32_t>(game.Result) != result) return false;
  return true;
}

namespace {

// A player given by number or by the beginning of a name; a name that
// matches nobody gives a number no game has, so the filter selects nothing.
int32_t FilterPlayer(const std::string& value, Tourney& tourney) {
  // A number is taken as it is, without checking that such a player exists; only a value that
  // gives 0 is looked up as a name.
  const int32_t number = TextToInt(value);
  if (number != 0) return number;
  const int32_t found = tourney.FindTourneyPlayer(value);
  return found != 0 ? found : -1;
}

// Three letters decide, in either case, so "not" and "Nothing" both select NOTHING_DONE. Text that
// fits none gives 0, which Matches takes as no condition.
int32_t FilterStatus(const std::string& value) {
  if (EqualNoCaseN(value, "not", 3)) return static_cast<int32_t>(GameStatus::NOTHING_DONE);
  if (EqualNoCaseN(value, "spo", 3)) return static_cast<int32_t>(GameStatus::SPOOLED);
  if (EqualNoCaseN(value, "rea", 3)) return static_cast<int32_t>(GameStatus::READY);
  return 0;
}

// The second character separates "1-0" from "1/2", and two letters are needed to tell "black" from
// "both".
int32_t FilterResult(const std::string& value) {
  if (StartsWithNoCase(value, "1-") || StartsWithNoCase(value, "w")) {
    return static_cast<int32_t>(GameResult::WHITE_WIN);
  }
  if (StartsWithNoCase(value, "1/") || StartsWithNoCase(value, "d")) {
    return static_cast<int32_t>(GameResult::DRAW);
  }
  if (StartsWithNoCase(value, "0") || StartsWithNoCase(value, "bl")) {
    return static_cast<int32_t>(GameResult::BLACK_WIN);
  }
  if (StartsWithNoCase(value, "un")) return static_cast<int32_t>(GameResult::UNKNOWN);
  if (StartsWithNoCase(value, "both")) return static_cast<int32_t>(GameResult::BOTH_LOSE);
  return 0;
}

// The key is the shortest form accepted, and longer words may follow it: "-pla" and "-player" fit
// "-pla", but "-pl" does not.
bool OptionIs(const std::string& word, const char* key) {
  const std::string text(key);
  return word.size() >= text.size() && EqualNoCaseN(word, text, text.size());
}

}  // namespace

GameFilter GameFilter::FromArguments(const std::vector<std::string>& args, size_t first, Tourney& tourney) {
  GameFilter filter;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (EqualNoCase(word, "-all")) {
      filter.all = true;
      continue;
    }
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    // An option that is the last word has no value, so it starts as not known, falls through every
    // branch and is reported.
    bool known = hasValue;
    if (known && OptionIs(word, "-pla")) {
      filter.player = FilterPlayer(value, tourney);
    } else if (known && OptionIs(word, "-whi")) {
      filter.white = FilterPlayer(value, tourney);
    } else if (known && OptionIs(word, "-bla")) {
      filter.black = FilterPlayer(value, tourney);
    } else if (known && OptionIs(word, "-ro")) {
      filter.round = TextToInt(value);
    } else if (known && OptionIs(word, "-sub")) {
      filter.subround = TextToInt(value);
    } else if (known && OptionIs(word, "-sta")) {
      filter.status = FilterStatus(value);
    } else if (known && OptionIs(word, "-res")) {
      filter.result = FilterResult(value);
    } else {
      known = false;
    }
    if (known) {
      // Steps over the value as well. An unknown word is passed over alone, so "-foo 3 -ro 2"
      // reports both "-foo" and "3" and then sets round 2.
      ++i;
    } else {
      tourney.Out().Print("Unknown argument '%s'.\n", word.c_str());
    }
  }
  return filter;
}

std::string FilesDirectory(const std::string& filesPath) {
  std::string dir = Files::FromStartDirectory(filesPath);
  // Either kind of slash counts as the closing separator, so a path already ending in one gets no
  // second.
  if (dir.empty() || (dir.back() != '/' && dir.back() != '\\')) dir += '/';
  return dir;
}

std::string InFilesPath(const std::string& filesPath, const std::string& name) {
  std::string path = filesPath;
  // An empty filesPath gets no separator: "table.htm" stays a relative name instead of becoming
  // "/table.htm".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + name;
}

// Number 12 in "games" gives "games/g12.PGN". OwnPart builds the same file name when PgnFile is
// empty, so the two have to change together.
std::string OwnPgnPath(const std::string& filesPath, int32_t number) {
  return InFilesPath(filesPath, "g" + std::to_string(number) + ".PGN");
}

std::string OpenablePath(const std::string& name) {
  if (name.empty()) return name;
  return Files::AbsolutePath(Files::FromStartDirectory(name));
}

// A name starting with '/' is returned untouched. Otherwise "all.pgn" with the FilesPath "games"
// leads into "games" below the start directory, whereas OpenablePath would look in the start
// directory itself.
std::string TourneyPgnPath(const std::string& pgnFile, const std::string& filesPath) {
  if (pgnFile.empty() || pgnFile[0] == '/') return pgnFile;
  return Files::AbsolutePath(FilesDirectory(filesPath) + pgnFile);
}

// The expected path is built from the filesPath passed in, so a file spooled under a different
// directory does not count as the game's own.
bool HasOwnPgnFile(const Game& game, const std::string& filesPath) {
  // Compared where they lead: a file may name it by its full path.
  return !game.PgnFile.empty() && OpenablePath(game.PgnFile) == OpenablePath(OwnPgnPath(filesPath, game.Number));
}

}  // namespace tourney
