#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tourney/GameCommand.h"

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class FileRecord;
class Tourney;

enum class GameStatus : int32_t { NOTHING_DONE = 1, SPOOLED = 2, READY = 4 };

enum class GameResult : int32_t {
  UNKNOWN = 1,
  WHITE_WIN = 2,
  BLACK_WIN = 4,
  DRAW = 8,
  UNFINISHED = 17,
  BOTH_LOSE = 32,
};

// "NOTHING DONE", "SPOOLED", "READY"; empty for any other value.
const char* StatusText(GameStatus status);
// Short result text: "1-0", "0-1", "1/2", "0-0" or " * ".
const char* ResultText(GameResult result);
// Quarter points the result gives to white and to black.
int32_t WhitePointsOf(GameResult result);
int32_t BlackPointsOf(GameResult result);
// UNKNOWN and UNFINISHED: games that would have to be replayed.
bool IsUnresolved(GameResult result);

// One scheduled encounter between two tourney players.
class Game {
 public:
  Game() = default;
  Game(const Game&) = default;
  Game& operator=(const Game&) = default;
  ~Game();

  std::string RunPrefix;
  Tourney* Owner = nullptr;
  uint32_t SpoolOrder = 0;
  std::string PgnFile;
  GameStatus Status = GameStatus::NOTHING_DONE;
  int32_t BlackNumber = 0;
  int32_t WhiteNumber = 0;
  std::string BlackName = "BlackPlayer";
  std::string WhiteName = "WhitePlayer";
  GameResult Result = GameResult::UNKNOWN;
  int32_t SubRound = 0;
  int32_t Round = 0;
  int32_t Number = 0;

  // ---- the game's life ----
  // These keep status, result, spool order and file names consistent; no
  // other code writes those fields.
  // Spooled to be played into its own PGN file by that command line, as the
  // spool's game number `spoolOrder`.
  void Spool(const std::string& pgnFile, const std::string& cmdLine, uint32_t spoolOrder);
  // Marked spooled by the operator; spooling gives it its files.
  void MarkSpooled();
  // Played, adjudicated or settled by hand with that result.
  void Finish(GameResult result);
  // Waits to be spooled again; its PGN file (deleted by the tourney) is forgotten.
  void Unspool();
  // A game without a result to keep is played again: it waits to be spooled.
  void Replay();
  // Its PGN file was deleted.
  void ForgetPgnFile();
  // The operator's own command line for the board.
  void SetCommandLine(const std::string& cmdLine);

  bool Involves(int32_t playerNumber) const { return WhiteNumber == playerNumber || BlackNumber == playerNumber; }

  // The board command line it was spooled with (or the operator's own).
  std::string CmdLine() const { return command_.Text(); }

  // The one-line form of the game list.
  void ListLine(platform::Output& out) const;
  // The full display of the Game command.
  void Display(platform::Output& out) const;

  // The game record of the tourney file.
  void WriteRecord(FileRecord& file) const;
  // Games read with a `pool` share the parts their command lines have in common.
  bool ReadRecord(FileRecord& file, GameCommandPool* pool = nullptr);

 private:
  GameCommand command_;

  // Tells the tourney that owns it (its indexes, counts and the record of
  // what changed since the last save).
  void Changed(GameStatus before) const;
  // The command line kept in the owner's pool, when there is an owner.
  GameCommand KeptCommand(const std::string& cmdLine) const;
  // What its command line holds of its own: the name of its PGN file.
  std::string OwnPart() const;
};

// The directory a FilesPath names, ending with a separator ("games" is
// "games/"). A relative one is taken from the directory the program started
// in, once and for all: the Runner changes into this directory for every
// game, so a name relative to the current directory would move each time.
std::string FilesDirectory(const std::string& filesPath);
// FilesPath as typed and a file name, with a separator between them when
// FilesPath lacks one ("games" and "table.htm" is "games/table.htm").
std::string InFilesPath(const std::string& filesPath, const std::string& name);
// The path the program gives a game's own PGN file when it spools the game:
// FilesPath as typed (with a separator added when it lacks one), "g", the
// number and ".PGN"; it is kept and shown so and opened by OpenablePath.
std::string OwnPgnPath(const std::string& filesPath, int32_t number);
// Where a file named as stored or typed is opened: a relative name is taken
// from the directory the program started in, since the Runner changes the
// current directory for every game. Empty stays empty.
std::string OpenablePath(const std::string& name);
// Where the tourney PGN file is opened: a relative name lies in the files
// directory, where the Runner has always appended the games.
std::string TourneyPgnPath(const std::string& pgnFile, const std::string& filesPath);
// Whether the game's PgnFile is the one the program named for it; only such
// a file is ever deleted for the game (a tourney file may name any file).
bool HasOwnPgnFile(const Game& game, const std::string& filesPath);

// The condition set of ShowGames, RemoveGame and NextGame; every number 0
// means no condition.
struct GameFilter {
  bool all = false;
  int32_t number = 0;
  int32_t player = 0;
  int32_t white = 0;
  int32_t black = 0;
  int32_t round = 0;
  int32_t subround = 0;
  int32_t status = 0;  // a GameStatus value, 0 = none
  int32_t result = 0;  // a GameResult value, 0 = none

  bool Matches(const Game& game) const;

  // Reads the filter options ("-all", "-pla", "-whi", "-bla", "-ro", "-sub",
  // "-sta", "-res") from args[first..]; unknown words are reported and skipped.
  static GameFilter FromArguments(const std::vector<std::string>& args, size_t first, Tourney& tourney);
};

}  // namespace tourney
