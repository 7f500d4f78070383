#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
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

// What became of a value offered to Set: whether the name is one its owner
// knows, and, when it is, why the value was refused (empty: it was taken and
// stored; a refused value changes nothing).
struct AssignResult {
  bool known = false;
  std::string refusal;

  bool Taken() const { return known && refusal.empty(); }
  static AssignResult Unknown() { return {}; }
  static AssignResult Stored() { return {true, {}}; }
  static AssignResult Refused(std::string reason) { return {true, std::move(reason)}; }
};

// The program-wide configuration. Fields carry the names of their keys in the
// settings file "Quorvix.ini"; they are read directly by the other areas.
class Settings {
 public:
  // How WinBoard's debug files are kept after a game.
  enum class DebugFiles { ALWAYS = 0, NEVER = 1, AUTO = 2 };

  // The limits of the settings that take a range; Set refuses a value past
  // one, and whoever reads the setting holds to the same constant.
  static constexpr int kMaxConcurrency = 64;      // games the Runner keeps going at most
  static constexpr int kMaxPause = 600000;        // GameStartWait, GameEndWait: ten minutes in ms
  static constexpr int kMaxMoves = 10000;         // the adjudication's move counts
  static constexpr int kMaxCentipawns = 100000;   // the adjudication's scores
  static constexpr int kMaxPlies = 1000;          // OpeningPlies, SearchDepth
  static constexpr int kMaxMoveSeconds = 86400;   // MoveTime: a day
  static constexpr int kMaxTimeMargin = 60000;    // TimeMargin, in milliseconds
  static constexpr int kMaxSyzygyPieces = 7;      // the largest tables there are
  static constexpr int kMaxOpeningRepeat = 1000;  // games of two players on one opening
  static constexpr int kMaxElo = 2000;            // SprtElo0 and SprtElo1, either sign
  static constexpr double kMaxErrorRate = 0.5;    // SprtAlpha and SprtBeta, below it

  // Offers a name and its value to another owner of variables.
  using VariableAssigner = std::function<AssignResult(const std::string& name, const std::string& value)>;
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

  // The tourney's and the result table's variables take part in Set and Get
  // (app/ installs them; without them Set knows the settings alone).
  void SetTourneyHooks(VariableAssigner assigner, VariableLister lister);
  void SetTableHooks(VariableAssigner assigner, VariableLister lister);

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
  bool Affinity = false;  // each place's engines on CPUs of their own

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
  std::string SyzygyPath;               // directories of Syzygy endgame tables
  int SyzygyPieces = 0;                 // positions of at most this many pieces are probed; 0: off
  int OpeningStart = 1;                 // the first opening taken, counted from 1 in that order
  int OpeningRepeat = 2;                // games of two players that play one opening
  std::string OpeningColours = "swap";  // swap: those games alternate colours; noswap: same colours
  std::string EpdOut;                   // every game's final position is appended here; empty: none
  bool PgnExtras = false;               // nodes, nps and seldepth in the move comments
  // "standard" or "fischerandom" (Chess960).
  std::string Variant = "standard";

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
  // tourney's variables, then the result table's. The value is taken as it
  // is, never split or dequoted again. The first owner that knows the name
  // stores the value or says why it refused it.
  AssignResult Assign(const std::string& name, const std::string& value);
  // The listings of the hooked owners (nothing when no hook is wired).
  void ShowTourneyVariables() const;
  void ShowTableVariables() const;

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

  VariableAssigner tourneyAssigner_;
  VariableLister tourneyLister_;
  VariableAssigner tableAssigner_;
  VariableLister tableLister_;

  mutable std::recursive_mutex mutex_;
};

}  // namespace settings
