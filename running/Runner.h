#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DiskSync.h"
#include "platform/EventWaiter.h"
#include "running/ClusterLaunch.h"
#include "running/KeptBoards.h"
#include "running/LeftBoards.h"
#include "running/PacedWork.h"
#include "running/Places.h"
#include "running/ResultCollector.h"
#include "running/RunnerSeams.h"
#include "running/RunnerSwitch.h"
#include "running/RunningGame.h"
#include "running/Schedule.h"

namespace tourney {
class Tourney;
}  // namespace tourney

namespace running {

struct RunningContext;

// The background player of spooled games: when switched on it starts the
// game spooled first, watches the board's debug file and the board's process
// for the end of the game, collects the result and goes on with the next.
// With the Concurrency setting above 1 it keeps that many games going, each
// board in a directory of its own. Switched off, it finishes the games in
// progress and idles. It takes the tourney's mutex only while it reads or
// changes the tourney, never while it waits.
class Runner final : public RunnerSwitch {
 public:
  enum class Phase { Idle, Ready, Watching };

  // What the progress command shows of a game being played.
  struct GameInPlay {
    int32_t number = 0;
    std::string whiteName;
    std::string blackName;
    std::string debugFile;
    // Steady clock, milliseconds.
    int64_t startedAt = 0;
    // A Slurm step still waiting in the queue (its board has not started).
    bool queued = false;
  };

  static constexpr const char* kRunFile = RunningGame::kRunFile;
  static constexpr const char* kDebugFile = RunningGame::kDebugFile;
  static constexpr int64_t kMinimumInterval = 100;
  // Launcher failures in a row after which the Runner switches itself off.
  static constexpr int kLaunchFailureLimit = ClusterLaunch::kFailureLimit;
  // Each work after results waits this many times its own duration.
  static constexpr int64_t kAfterResultsPace = 20;

  // Starts both threads (unless the seams say not to). The context outlives
  // the Runner.
  Runner(tourney::Tourney& tourney, const RunningContext& context, const RunnerSeams& seams = RunnerSeams{});
  // Stops and joins both threads.
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Starts the Runner and Schedule threads; later calls do nothing.
  void Start();
  // Ends both threads promptly and waits for them; games in progress are left
  // SPOOLED. Safe to call more than once. The caller must not hold the
  // tourney's mutex (the Runner thread may be waiting for it).
  void Stop();
  // Asks the Runner thread to end at its next pass, without waiting.
  void Quit();

  // What becomes of the games in play when the program ends.
  enum class QuitMode {
    Leave,  // their boards go on; the next run waits for them and collects
    Wait,   // no new game starts; the games in play are finished first
    End     // their boards are ended; the games stay SPOOLED
  };
  // Ends the Runner the way the mode says (Wait returns when the games in
  // play are collected). The caller must not hold the tourney's mutex.
  void Finish(QuitMode mode);
  // Games being played now (boards of an earlier run included).
  size_t GamesInPlayCount() const;
  // Chosen by the Quit command; Finish is called with it at the end.
  void SetQuitMode(QuitMode mode) { quitMode_.store(mode); }
  QuitMode GetQuitMode() const { return quitMode_.load(); }

  void SwitchOn() override;
  void SwitchOff() override;
  bool IsRunning() const override { return running_.load(); }
  // For the tourney file: sets the flag without a banner.
  void SetRunningFlag(bool running);

  Schedule& GetSchedule() { return *schedule_; }
  Phase CurrentPhase() const { return phase_.load(); }
  // Number of the game started first of those being played, 0 when none.
  int32_t PlayingGameNumber() const;
  std::vector<GameInPlay> GamesInPlay() const;
  // Games finished since the program started and the time they took, from
  // their start to their result, in milliseconds.
  struct PlayedTimes {
    int games = 0;
    int64_t totalMs = 0;
  };
  PlayedTimes TimesOfPlayedGames() const;
  // Milliseconds on the clock the game times are measured with.
  static int64_t Now();

  // Games whose board plays as a cluster job step right now.
  int ClusterGamesInPlay() const { return clusterGames_.load(); }

  // One look at everything; returns how long the thread may sleep. The
  // Runner's thread calls it; a Runner made without threads is stepped by
  // its caller.
  int64_t Pass();

 private:
  using GameList = std::vector<std::unique_ptr<RunningGame>>;

  void Loop();
  bool QuitRequested() const { return quit_.load(); }
  int64_t IntervalMs();
  int Concurrency();

  // Starts games while places are free; returns when to try again (0: no
  // retry is due).
  int64_t StartGames(int64_t now);
  // Whether a game holds the place.
  bool SlotIsHeld(int slot) const;
  bool DebugFileIsBusy(const std::string& path);
  // Watches the boards an earlier run of the program left playing, each
  // given its first look.
  void AdoptBoardsLeftBehind(const std::string& filesDir, int concurrency, int64_t now);
  // The tourney's files directory, absolute and ending with '/'.
  std::string CurrentFilesDirectory();
  // Whether the results already on disk are to be collected: once when the
  // Runner is switched on, and again when the games or their directory
  // changed; never a look at every game before every game.
  bool CollectionDue(const std::string& filesDir);
  // Rewrites the standings and reads the SPRT after results came in, paced
  // so that it costs a share of the Runner's time, not time per game that
  // grows with the tourney; `force` does it now.
  void AfterResults(bool force);
  void MarkResultsIn();
  // Makes the files directory when it is missing; when it can't be made the
  // Runner stops with the reason (games started elsewhere would split the
  // tourney's files).
  bool MakeFilesDirectory();
  // Collects results, picks the next game and makes the files directory
  // current; null when there is nothing to play.
  std::unique_ptr<RunningGame> TakeNextGame(int slot, int concurrency);
  // The game's line, with its game file named absolutely when its board runs
  // in a directory of its own.
  std::string BoardLine(const RunningGame& game) const;
  void PrintStartBanner(const RunningGame& game) const;
  void StartGame(RunningGame& game, int64_t now);
  // Starts the game's board, or hands the game to the board kept for its
  // place; false when no board could be started.
  bool LaunchBoard(RunningGame& game);
  // A game handed to a kept board that ended before it began the game is
  // taken back, to be started again; true when it was.
  bool TakeBackFromEndedKeptBoard(RunningGame& game);
  // A closed game's board that plays on is kept for the next game of its
  // place, or told to end; true when it was kept (its place is free).
  bool KeepBoardForNextGame(RunningGame& game);

  // Moves the game on; returns when it wants the next look (0: no deadline).
  int64_t Advance(RunningGame& game, int64_t now);
  int64_t AdvanceWatching(RunningGame& game, int64_t now);
  // False when the panic file could not be written (the Runner then stops).
  bool Panic(RunningGame& game);
  void GiveUp(RunningGame& game);
  void FinishGame(RunningGame& game, int64_t now);
  // Collects the game under the lock; true when its result is UNKNOWN or
  // UNFINISHED (its debug file is then worth keeping).
  // The collection says (and nothing is collected) when the game could not
  // be appended for lack of room.
  bool CollectFinishedGame(const RunningGame& game, ResultCollector::Collection& collection);
  // When the board's or the files directory has no room left: stops the
  // Runner with one message and leaves the game SPOOLED. False when there
  // is room.
  bool StopWhenNoRoom(RunningGame& game);
  void LeaveSpooledForLackOfRoom(RunningGame& game, const std::string& dir, const std::string& reason);
  void CloseGame(RunningGame& game, int64_t now);
  // Ends the boards of the games in play when the program ends with
  // QuitMode::End.
  void EndBoardsInPlay();
  void KeepOrDropDebugFile(const RunningGame& game, bool unresolved);
  // Drops the games whose board has ended after they were finished.
  void ReleaseClosedGames(int64_t now);
  void UpdatePhase();
  void PublishGamesInPlay();

  // Launcher (cluster) handling.
  void PrepareLaunch(RunningGame& game) const;
  // Puts the game back (still SPOOLED) and pauses, or stops the Runner.
  void RetryAfterLaunchFailure(RunningGame& game, int64_t now);

  tourney::Tourney& tourney_;
  const RunningContext& context_;
  BoardStarter& boards_;
  RunnerFiles& files_;
  RunnerClock& clock_;
  std::atomic<bool> running_{false};
  std::atomic<bool> quit_{false};
  std::atomic<bool> switchedOn_{false};
  std::atomic<bool> endBoardsOnQuit_{false};
  // Set while the program waits for the games in play before it ends.
  std::atomic<bool> noNewGames_{false};
  std::atomic<QuitMode> quitMode_{QuitMode::Leave};
  std::atomic<uint64_t> passes_{0};
  std::atomic<Phase> phase_{Phase::Idle};

  platform::EventWaiter waiter_;
  std::unique_ptr<Schedule> schedule_;
  std::thread thread_;
  std::once_flag started_;

  // Runner thread state, kept from pass to pass.
  int retryCountdown_ = 0;
  GameList games_;
  KeptBoards keptBoards_;
  Places places_;
  int64_t nextTryAt_ = 0;
  LeftBoards leftBoards_;
  std::atomic<bool> collectDue_{true};
  std::string collectedIn_;
  uint64_t collectedListVersion_ = 0;
  platform::DiskSync diskSync_;
  PacedWork standings_;
  PacedWork sprt_;
  ClusterLaunch cluster_;
  std::atomic<int> clusterGames_{0};

  // What other threads see of the games in play.
  mutable std::mutex publishedMutex_;
  std::vector<GameInPlay> published_;
  PlayedTimes played_;
};

}  // namespace running
