#pragma once

#include "platform/Files.h"
#include "tourney/Game.h"
#include "tourney/GameIndex.h"
#include "tourney/GameQueue.h"
#include "tourney/Player.h"
#include "tourney/TourneyJournal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
struct AssignResult;
}  // namespace settings

namespace tourney {

class SwissPairer;
struct GameFilter;

enum class TourneyType : int32_t { SWISS = 0, ROUND_ROBIN = 1, GAUNTLET = 2, KNOCKOUT = 3 };

// How far the tourney's games have come (the number is the tourney file's).
enum class TourneyState : int32_t { NO_GAMES = 0, GAMES_TO_PLAY = 1, UNRESOLVED_RESULTS = 2, COMPLETE = 3 };

// "SWISS", "ROUND ROBIN", "KNOCKOUT", or "GAUNTLET" for any other value.
const char* TypeText(TourneyType type);

// Seconds of a time control as written and shown: "300", "2.5", "0.05" (to
// the millisecond, no trailing zeros).
std::string SecondsText(double seconds);
// Seconds read from a text the way numbers are read (leading number, else
// 0), rounded to the millisecond.
double SecondsValue(const std::string& text);

// One pairing of the round-robin schedule.
struct RoundRobinPairing {
  int32_t round = 0;
  int32_t black = 0;
  int32_t white = 0;
};

// The pairings of a round robin of n players, in creation order.
std::vector<RoundRobinPairing> RoundRobinTable(int32_t n);

// Deletes the pairer the tourney owns; defined where its type is known.
struct TourneyPartDeleter {
  void operator()(SwissPairer* pairer) const;
};

// What the tourney file keeps of the game running: the Schedule's start and
// stop times (0 = none) and whether the Runner is switched on.
struct RunState {
  long long startTime = 0;
  long long stopTime = 0;
  bool running = false;
};

// The game running as the tourney sees it. The model knows nothing of how
// games are spooled or played; the program's composition (and tests) wire
// these in. Unwired, spooling does nothing and the run state reads as none.
struct GameRunningHooks {
  // Spools one game (Spool's SpoolGame); false when nothing was spooled.
  std::function<bool(class Tourney&, int32_t number)> spoolGame;
  // Gives every spooled game a new command line.
  std::function<void(class Tourney&)> reSpool;
  std::function<RunState()> readRunState;
  std::function<void(const RunState&)> restoreRunState;
  // Called after the tourney file was written successfully.
  std::function<void()> afterSave;
};

// The one current tournament: settings, players, games and the objects that
// work on it. Shared by the interpreter and the Runner thread: hold Mutex()
// while reading or changing it.
class Tourney {
 public:
  // Messages go to `output`; defaults and the SaveFile come from `settings`.
  Tourney(const std::string& name, platform::Output& output, settings::Settings& settings);
  ~Tourney();
  Tourney(const Tourney&) = delete;
  Tourney& operator=(const Tourney&) = delete;

  std::recursive_mutex& Mutex() { return mutex_; }

  // Where the tourney and its games and players print, and the settings
  // that give its defaults.
  platform::Output& Out() const { return output_; }
  settings::Settings& Config() const { return settings_; }

  // The swiss pairer (null only while its part of the program is missing).
  SwissPairer* Pairer() { return swissPairer_.get(); }

  // The game running's part, wired in by whoever plays the games.
  GameRunningHooks& Running() { return running_; }

  // ---- tourney record ----
  int32_t GauntletPlayer = 1;
  std::string Hashtables = "Hashtables, what are those?";
  std::string Tablebases = "I don't know. Are they related to Excel sheets?";
  int32_t MaxNameLength = 0;
  TourneyState State = TourneyState::GAMES_TO_PLAY;
  Game* CurrentGame = nullptr;
  uint32_t SpoolCounter = 0;
  std::string WhiteOptions;
  std::string BlackOptions;
  std::string PgnFile = "default.pgn";
  bool Ponder = false;
  std::string TimeControl;
  double Time = 300;  // seconds, to the millisecond
  double Inc = 0;
  int32_t Mps = 40;
  int32_t SubRounds = 1;
  int32_t Rounds = 10;
  std::string FilesPath;
  std::vector<std::unique_ptr<Game>> Games;
  int32_t CurrentRound = 1;
  int32_t LastGameNumber = 0;
  TourneyType Type = TourneyType::SWISS;
  std::string Name;
  std::vector<std::unique_ptr<Player>> Players;

  // ---- tourney players ----
  Player* FindByNumber(int32_t number);
  const Player* FindByNumber(int32_t number) const;
  // A non-zero number is returned as it is; otherwise the first player whose
  // name begins with the word (case ignored). 0 (with a message) when none.
  int32_t FindTourneyPlayer(const std::string& word);
  // Like FindTourneyPlayer for names, without a message.
  int32_t FindPlayerByNamePrefix(const std::string& word) const;
  bool AddPlayerToTourney(const Player& listPlayer);
  bool RemovePlayerFromTourney(int32_t number);
  bool RemovePlayerFromTourney(const std::string& name);
  void RenumberPlayer(int32_t oldNumber, int32_t newNumber);
  // Name of the tourney player with that number, empty when none.
  std::string PlayerName(int32_t number) const;
  // Sets MaxNameLength to the longest player name, at most 20 (the width of
  // the name columns of the tables and the game list).
  void ComputeNameWidth();

  // ---- games ----
  bool AddGame(int32_t white, int32_t black, int32_t round, int32_t subround);
  Game* FindGame(int32_t number);
  // Position of the first game with that number, -1 when none.
  int32_t GameIndexOf(int32_t number) const;
  Game* GameAt(int32_t index);
  const Game* GameAt(int32_t index) const;
  // The games were replaced or removed other than by this class's own
  // steps (an import): the indexes are built afresh.
  void GamesReplaced();
  // A game changed through its own steps; the game calls it.
  void GameChanged(const Game& game, GameStatus before);
  // The spooled game to be played next (least spool order, then number)
  // among those not being played; null when none.
  Game* FirstSpooledGame();
  // The game waiting to be spooled first: the lowest round, then the least
  // number; null when none.
  Game* FirstWaitingGame();
  // How many games are READY.
  size_t ReadyCount();
  // Changes whenever the games were replaced or removed (Load, Reset, an
  // import, RemoveGame).
  uint64_t ListVersion() const { return listVersion_; }

  // ---- games being played ----
  // The Runner marks the games it plays (they stay SPOOLED meanwhile); no
  // command may take such a game back, re-spool it or delete its files.
  bool IsInPlay(int32_t number) const;
  void SetInPlay(int32_t number, bool inPlay);
  // The Runner lets go of the game (it is no longer played, nor the game
  // picked last): commands may take it back, spool it again or settle it.
  void ReleaseFromPlay(int32_t number);
  size_t InPlayCount() const { return inPlay_.size(); }

  // Where the games keep the parts their command lines share.
  GameCommandPool& Commands() { return commands_; }

  // ---- tourney record operations ----
  bool Reset();
  // Sets the variable `name` names to `value`; unknown when it names none,
  // refused (the variable keeps its value) when the value does not fit.
  settings::AssignResult AssignVariable(const std::string& name, const std::string& value);
  // The value of a tourney variable as shown by ShowTourneyVariables; false
  // when the name is no tourney variable.
  bool GetTourneyVariable(const std::string& name, std::string& value) const;
  void ShowTourneyVariables() const;
  // The names Set takes for the tourney's variables (for completion).
  static std::vector<std::string> VariableNames();

  // ---- creation ----
  bool CreateRRGames();
  bool CreateGauntletGames(const std::string& word);
  void AddPairGames(int32_t first, int32_t second, int32_t round);
  // A bye: a game (one per subround) of the player against nobody (number 0,
  // named "BYE"), finished at once as a win. It is never spooled, adds
  // nothing to anybody's Buchholz or Sonneborn-Berger and no colour.
  void AddByeGames(int32_t player, int32_t round);
  void ClearGames();

  // ---- scoring ----
  bool RecalculateScores();
  // RecalculateScores when a game changed through its own steps (or the
  // list changed) since the scores were last calculated.
  void UpdateScores();
  void UpdateState();
  int32_t PlayerAtPlace(int32_t place) const;

  // ---- tourney file ----
  // An empty name means the SaveFile setting (FilesPath + "tourney.ini" when
  // that is empty); a given name becomes the SaveFile setting. The previous
  // file stays as <file>.bak. An automatic save never replaces a file that
  // holds players or games with a tourney that has neither. Failures are
  // reported with the file and the reason.
  enum class SaveKind { Automatic, Explicit };
  bool Save(const std::string& name = "", SaveKind kind = SaveKind::Automatic);
  bool Load(const std::string& name = "");
  // The save after every game (AutoSave): an entry of what changed appended
  // to the journal beside the tourney file, where one can stand for a whole
  // save; else a whole save. Either way nothing collected is lost to a kill.
  bool AutoSave(platform::Files::Durability durability = platform::Files::Durability::OnDisk);
  // The journal of automatic saves beside the tourney file.
  std::string JournalPath() const;
  // The file Load and Save use for `name` (the SaveFile when it is empty).
  std::string FilePathFor(const std::string& name) const;
  // A tourney read from elsewhere (a TRF file) has no tourney file until it
  // is saved with a name: a save without one would write it over the file
  // of the tourney it replaced. Load or a Save with a name gives it one.
  void ForgetFileName() { unnamed_ = true; }

  // ---- maintenance ----
  // A game the Runner is playing: no command may spool it again, take it
  // back, settle it or delete its file until its result is collected.
  bool IsBeingPlayed(const Game& game) const {
    return game.Status == GameStatus::SPOOLED && (&game == CurrentGame || IsInPlay(game.Number));
  }
  // Says that a command left the game being played alone ("left as it is").
  void ReportBeingPlayed(const Game& game, const char* whatHappened) const;
  bool DeleteGamePgn(int32_t number);
  bool RemoveGame(int32_t number);
  bool RemoveGames(const GameFilter& filter);
  // Removes every game (with the messages of RemoveGame for each).
  void RemoveAllGames();
  bool ForfeitPlayer(int32_t number);

 private:
  void CreateOwnedParts();
  void SetDefaultTimeControl();
  void RemovePlayersGames(int32_t number);
  void RecomputeMaxNameLength();
  void ComputeBuchholzAndSonnebornBerger();
  void ComputeRanks();
  void ComputeKnockoutRanks();
  void AdvanceSwissRound();
  void ReSpoolGames();
  // What a journal entry cannot hold (the players, how many games), and
  // an entry of what changed since the last one.
  std::string JournalFrame() const;
  std::string JournalEntry() const;

  platform::Output& output_;
  settings::Settings& settings_;
  std::recursive_mutex mutex_;
  std::vector<int32_t> inPlay_;
  // Kept as the games change, so that the Runner's step per game never
  // searches the list.
  mutable GameIndex gameIndex_;
  GameCommandPool commands_;
  GameQueue spoolQueue_{GameStatus::SPOOLED, [](const Game& game) { return int64_t{game.SpoolOrder}; }};
  GameQueue waitingQueue_{GameStatus::NOTHING_DONE, [](const Game& game) { return int64_t{game.Round}; }};
  size_t readyCount_ = 0;
  bool readyCounted_ = false;
  uint64_t listVersion_ = 0;
  // Counts the changes of games; the scores were calculated at scoredAt_
  // (the standings a tourney file holds count as calculated).
  uint64_t changes_ = 0;
  uint64_t scoredAt_ = 0;
  // The journal of automatic saves and the games changed since its last entry.
  TourneyJournal journal_;
  std::set<int32_t> changedGames_;
  std::unique_ptr<SwissPairer, TourneyPartDeleter> swissPairer_;
  GameRunningHooks running_;
  bool unnamed_ = false;
};

}  // namespace tourney
