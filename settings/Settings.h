#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace text {
class WordSplitter;
}  // namespace text

namespace settings {

// One entry of the alias list: a name and the text that replaces it.
struct AliasEntry {
  std::string name;
  std::string value;
};

// The program-wide configuration. Fields carry the names of their keys in the
// settings file "Quorvix.ini"; they are read directly by the other areas.
class Settings {
 public:
  // How WinBoard's debug files are kept after a game.
  enum class DebugFiles { ALWAYS = 0, NEVER = 1, AUTO = 2 };

  // Offers a split Set line (word 0 the name, word 1 the value, quotes kept)
  // to another owner of variables; true when it was one of its own and set.
  using VariableSetter = std::function<bool(const std::vector<std::string>& words)>;
  // Prints another owner's variable listing.
  using VariableLister = std::function<void()>;

  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The current settings. Without Install a default instance is used, so
  // unit tests need no set-up.
  static Settings& Instance();
  // Makes `settings` the current instance (nullptr returns to the default).
  static void Install(Settings* settings);

  // The tourney's and the result table's variables take part in Set and Get.
  static void SetTourneyHooks(VariableSetter setter, VariableLister lister);
  static void SetTableHooks(VariableSetter setter, VariableLister lister);

  // The interpreter thread writes settings and the Runner's threads read
  // them: a writer, and a reader on another thread, hold this lock.
  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mutex_); }

  // --- General settings ---
  std::string WinboardPath;
  std::string Computer = "A PC computer.";
  std::string SaveFile = "tourney.ini";
  std::string Extension = "TCF";
  std::string PicsDir;
  std::string BatchDir;
  int LogFileSize = 2097152;
  int RunnerInterval = 2000;
  int ScheduleInterval = 2000;
  int SwissPairTimeout = 5;
  int SwissMaxWeakSize = 10;
  int SwissMaxStrongSize = 16;
  DebugFiles SaveDebugFiles = DebugFiles::AUTO;
  int MaxBatchFileLines = 2048;
  bool EchoCommands = true;
  bool AutoRun = false;
  bool AutoSave = false;
  std::string SwissSystem = "brackets";  // "brackets" or "matching"
  // Game running, written after all the older keys of the settings file.
  int GameStartWait = 10000;
  int GameEndWait = 5000;
  int Concurrency = 1;
  static constexpr int kMaxConcurrency = 64;  // games the Runner keeps going at most
  bool Affinity = false;                      // each place's engines on CPUs of their own

  // --- Defaults for new tourneys ---
  std::string TourneyDefaultHashtables = "Hashtables";
  std::string TourneyDefaultTablebases = "Tablebases";
  std::string TourneyDefaultName = "My own Winboard tourney";
  std::string TourneyDefaultWhiteOptions;
  std::string TourneyDefaultBlackOptions;
  std::string TourneyDefaultPgnFile = "default.pgn";
  std::string TourneyDefaultFilesPath;
  bool TourneyDefaultPonder = false;
  int TourneyDefaultSubRounds = 1;
  int TourneyDefaultRounds = 7;
  int TourneyDefaultType = 1;  // SWISS = 0, ROUND_ROBIN = 1, GAUNTLET = 2
  int TimeDefaultInc = 0;
  int TimeDefaultMps = 0;
  int TimeDefaultTime = 300;

  // --- Defaults for result tables ---
  std::string TableDefaultPath = "table.htm";
  bool TableDefaultGames = true;
  bool TableDefaultHTML = true;
  bool TableDefaultGridPoints = false;
  bool TableDefaultGrid = true;
  bool TableDefaultNumber = true;
  bool TableDefaultSort = true;
  bool TableDefaultTotalPoints = true;
  bool TableDefaultComparison = true;
  bool TableDefaultBuchholz = true;
  bool TableDefaultSB = true;
  bool TableDefaultRank = true;
  bool TableDefaultBar = true;
  bool TableDefaultBarGraphic = true;
  bool TableDefaultAutoSort = true;

  // --- SPRT of a two-player tourney: H0 says player 1 is SprtElo0 stronger
  // than player 2, H1 says SprtElo1; the error rates give the bounds ---
  bool SprtTest = false;
  double SprtElo0 = 0.0;
  double SprtElo1 = 5.0;
  double SprtAlpha = 0.05;
  double SprtBeta = 0.05;

  // --- Every spooled game: openings, adjudication, search limits ---
  std::string OpeningFile;        // EPD/FEN lines or PGN games; empty: none
  int OpeningPlies = 0;           // plies taken from each PGN game; 0: all
  bool OpeningShuffle = false;    // openings in a fixed random order
  int OpeningSeed = 1;            // the seed of that order
  int AdjudicateDrawMove = 40;    // draws only after this move
  int AdjudicateDrawCount = 0;    // moves each within the draw score; 0: off
  int AdjudicateDrawScore = 10;   // centipawns
  int AdjudicateWinCount = 0;     // moves both engines agree on a winner; 0: off
  int AdjudicateWinScore = 1000;  // centipawns
  int AdjudicateMaxMoves = 0;     // a draw after this many moves; 0: off
  double MoveTime = 0;            // seconds per move; 0: the tourney's clock
  int SearchNodes = 0;            // nodes per search of every engine; 0: none
  int SearchDepth = 0;            // plies per search of every engine; 0: none
  // Milliseconds past zero a move still counts; the board's own default.
  static constexpr int kBoardTimeMargin = 50;
  int TimeMargin = kBoardTimeMargin;
  std::string SyzygyPath;  // directories of Syzygy endgame tables
  int SyzygyPieces = 0;    // positions of at most this many pieces are probed; 0: off

  // --- Where boards play: "local" or "slurm" (srun job steps, with
  // SlurmArgs added to every srun line) ---
  std::string Launcher = "local";
  std::string SlurmArgs;

  // --- The live view: an HTTP server of the standings and games in play
  // (HttpPort 0: off), bound to HttpAddress ---
  int HttpPort = 0;
  std::string HttpAddress = "127.0.0.1";

  // Directory of the program file, ending with '/'. Not a setting.
  std::string ProgramDir;

  // The alias list, in order of first definition.
  std::vector<AliasEntry> Aliases;

  // Sets one setting from a split line: word 0 the key, the value from word 1
  // to the end of the line (dequoted with escapes when quoted). False for an
  // unknown key or a value that does not fit.
  bool Set(const text::WordSplitter& words);
  // Same, for a line that is split here.
  bool SetLine(const std::string& line);

  // The settings file "Quorvix.ini" in ProgramDir.
  std::string FilePath() const;
  // Every line read is copied to the logs of `output`, between two banners.
  bool Read(platform::Output& output);
  bool Read(const std::string& path, platform::Output& output);
  // The file is replaced as a whole (a temporary file renamed over it), so
  // a kill or a full disk leaves the old file or the new one, never a cut
  // one. False, with the system's reason, when it could not be written.
  bool Write() const;
  bool Write(const std::string& path) const;
  bool Write(const std::string& path, std::string& reason) const;
  // Writes the file (as Write does) when what it holds differs from the
  // settings, so that a setting typed survives a crash.
  bool WriteWhenChanged(std::string& reason) const;

  // The listings of Get.
  void ShowGeneral(platform::Output& output) const;
  void ShowTourneyDefaults(platform::Output& output) const;
  void ShowTableDefaults(platform::Output& output) const;
  void ShowGameSettings(platform::Output& output) const;

  // The Set command's cascade: the settings (written under Lock()), then the
  // tourney's variables, then the result table's. True when one of them took
  // the value.
  bool SetAnywhere(const std::string& name, const std::string& value);
  // An owner that knows the name but refuses the value (nothing changes)
  // says why here, and returns true; Set prints the reason in place of its
  // "set" message. Interpreter thread only.
  static void RefuseValue(const std::string& reason);
  // The reason given since the last call (empty when none), cleared.
  static std::string TakeRefusal();
  // The listings of the hooked owners (nothing when no hook is wired).
  static void ShowTourneyVariables();
  static void ShowTableVariables();

  // Defines or redefines an alias; refused (with a message on `output`) when
  // the value contains the name. True when defined.
  bool AddAlias(const std::string& name, const std::string& value, platform::Output& output);
  // Removes the first alias whose name agrees with `name` over the shorter
  // length. True when one was removed.
  bool RemoveAlias(const std::string& name);

  // Text of a debug-files mode: "ALWAYS", "NEVER" or "AUTO".
  static const char* DebugFilesText(DebugFiles mode);

 private:
  // The whole file as Write writes it.
  std::string FileText() const;

  mutable std::recursive_mutex mutex_;
};

}  // namespace settings
