#pragma once

#include <functional>
#include <string>
#include <vector>

class WordSplitter;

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
  enum DebugFiles { ALWAYS = 0, NEVER = 1, AUTO = 2 };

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
  DebugFiles SaveDebugFiles = AUTO;
  int MaxBatchFileLines = 2048;
  bool EchoCommands = true;
  bool AutoRun = false;
  bool AutoSave = false;
  // Game running, written after all the older keys of the settings file.
  int GameStartWait = 10000;
  int GameEndWait = 5000;
  int Concurrency = 1;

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

  // Directory of the program file, ending with '/'. Not a setting.
  std::string ProgramDir;

  // The alias list, in order of first definition.
  std::vector<AliasEntry> Aliases;

  // Sets one setting from a split line: word 0 the key, the value from word 1
  // to the end of the line (dequoted with escapes when quoted). False for an
  // unknown key or a value that does not fit.
  bool Set(const WordSplitter& words);
  // Same, for a line that is split here.
  bool SetLine(const std::string& line);

  // The settings file "Quorvix.ini" in ProgramDir.
  std::string FilePath() const;
  bool Read();
  bool Read(const std::string& path);
  void Write() const;
  void Write(const std::string& path) const;

  // The three listings of Get.
  void ShowGeneral() const;
  void ShowTourneyDefaults() const;
  void ShowTableDefaults() const;

  // The Set command's cascade: the settings, then the tourney's variables,
  // then the result table's. True when one of them took the value.
  bool SetAnywhere(const std::string& name, const std::string& value);
  // The listings of the hooked owners (nothing when no hook is wired).
  static void ShowTourneyVariables();
  static void ShowTableVariables();

  // Defines or redefines an alias; refused (with a message) when the value
  // contains the name. True when defined.
  bool AddAlias(const std::string& name, const std::string& value);
  // Removes the first alias whose name agrees with `name` over the shorter
  // length. True when one was removed.
  bool RemoveAlias(const std::string& name);

  // Text of a debug-files mode: "ALWAYS", "NEVER" or "AUTO".
  static const char* DebugFilesText(DebugFiles mode);
};
