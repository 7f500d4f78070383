#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "running/DebugFileWatcher.h"
#include "running/Schedule.h"

class Tourney;

// The background player of spooled games: when switched on it starts the
// game spooled first, watches the board's debug file for the end of the game,
// collects the result and goes on with the next. Switched off, it finishes
// the game in progress and idles. It takes the tourney's mutex only while it
// reads or changes the tourney, never while it waits for a game.
class Runner {
public:
  enum class Phase { Idle, Ready, Watching };

  static constexpr const char* kRunFile = "QuorvixRunFile.bat";
  static constexpr const char* kDebugFile = "winboard.debug";
  static constexpr int64_t kMinimumInterval = 100;

  // Starts both threads.
  explicit Runner(Tourney& tourney);
  // Stops and joins both threads.
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Starts the Runner and Schedule threads; later calls do nothing.
  void Start();
  // Ends both threads promptly and waits for them; a game in progress is left
  // SPOOLED. Safe to call more than once. The caller must not hold the
  // tourney's mutex (the Runner thread may be waiting for it).
  void Stop();
  // Asks the Runner thread to end at its next pass, without waiting.
  void Quit();

  void SwitchOn();
  void SwitchOff();
  bool IsRunning() const { return running_.load(); }
  // For the tourney file: sets the flag without a banner.
  void SetRunningFlag(bool running) { running_.store(running); }

  Schedule& GetSchedule() { return *schedule_; }
  Phase CurrentPhase() const { return phase_.load(); }
  // Number of the game being played, 0 when none.
  int32_t PlayingGameNumber() const { return playingNumber_.load(); }

private:
  // What the thread needs of the game being played, copied under the lock.
  struct PlayingGame {
    int32_t number = 0;
    int32_t round = 0;
    int32_t subRound = 0;
    int32_t whiteNumber = 0;
    int32_t blackNumber = 0;
    std::string whiteName;
    std::string blackName;
    std::string cmdLine;
    std::string runPrefix;
    std::string pgnFile;
  };

  void Loop();
  void Pass();
  void ReadyPass();
  void WatchPass();
  // Waits up to ms milliseconds; false when the Runner is to end. The wait
  // between passes also ends when the Runner is switched on, so it starts at
  // once; the fixed waits of a game are never cut short.
  bool Wait(int64_t ms, bool endOnSwitchOn = false);
  bool QuitRequested();

  bool DebugFileIsBusy(const std::string& filesPath);
  // Collects results, picks the next game and makes the files directory
  // current; false when there is nothing to play.
  bool TakeNextGame();
  void PrintStartBanner() const;
  void StartGame();
  void WriteRunFileAndStart() const;
  void Panic();
  void FinishGame();
  // Collects the game under the lock; true when its result is UNKNOWN or
  // UNFINISHED (its debug file is then worth keeping).
  bool CollectFinishedGame();
  void KeepOrDropDebugFile(bool unresolved);
  int64_t IntervalMs();
  // A file of the game's directory (the current directory when the game was
  // started), so that a later change of directory does not lose the game.
  std::string InGameDir(const std::string& name) const;

  Tourney& tourney_;
  std::atomic<bool> running_{false};
  std::atomic<Phase> phase_{Phase::Idle};
  std::atomic<int32_t> playingNumber_{0};

  std::mutex waitMutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  bool switchedOn_ = false;

  std::unique_ptr<Schedule> schedule_;
  std::thread thread_;
  std::once_flag started_;

  // Runner thread state, kept from pass to pass.
  int retryCountdown_ = 0;
  PlayingGame game_;
  std::string gameDir_;
  DebugFileWatcher watcher_;
};
