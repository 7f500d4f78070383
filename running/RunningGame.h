#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/DirectoryLock.h"
#include "running/DebugFileWatcher.h"
#include "running/GameLauncher.h"
#include "tourney/Game.h"

namespace running {

// One game the Runner has started: what it needs of the game (copied from
// the tourney when the game was taken), where its board runs, the board's
// process and how far the board's debug file has been read.
struct RunningGame {
  // Start: the fixed wait after the start; Watching: the debug file is read;
  // Closing: the result is collected and the board is still to end.
  enum class Stage { Start, Watching, Closing };

  // The files a board writes in its directory besides the game's own.
  static constexpr const char* kRunFile = "QuorvixRunFile.bat";
  static constexpr const char* kDebugFile = "winboard.debug";

  // A game to play: what the Runner needs of the tourney's game, copied
  // (taken under the tourney's mutex, read without it).
  static std::unique_ptr<RunningGame> From(const tourney::Game& game);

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

  // The tourney's files directory and the board's own directory (the same
  // unless games are played side by side), absolute and ending with '/'.
  std::string filesDir;
  std::string boardDir;
  // Which of the Runner's places the game takes (0 .. Concurrency-1); -1
  // for a board of an earlier run in a directory no place uses now.
  int slot = 0;

  // How the board was started; for a Slurm step its srun words and job name.
  GameLauncher::Kind launcher = GameLauncher::Kind::Local;
  std::vector<std::string> launchWords;
  std::string jobName;

  Stage stage = Stage::Start;
  std::unique_ptr<platform::ChildProcess> board = std::make_unique<platform::ChildProcess>();
  // Held on the board's directory while the game is ours: another run of
  // the program never takes over a board that a live one watches.
  platform::DirectoryLock boardDirLock;
  DebugFileWatcher watcher;
  // Steady clock, milliseconds.
  int64_t startedAt = 0;
  int64_t watchFrom = 0;
  // When the board ended without its end-of-game line: the end of its grace.
  int64_t graceUntil = 0;
  bool debugFileSeen = false;
  bool lostDebugFileNoted = false;
  // How long the board may run (milliseconds) and from when; a board still
  // running at the deadline is ended.
  int64_t allowedMs = 0;
  int64_t deadline = 0;
  bool endedForTime = false;
  // Whether the board still ran when the Runner last looked at the game. The
  // Runner then sleeps on the board's exit even when the board ends between
  // the look and the sleep, which would otherwise wait out the interval.
  bool boardRanAtLook = true;
  // The board plays on after this game (its line keeps an engine): it reads
  // its next game from its input.
  bool boardPlaysOn = false;
  std::string boardProgram;
  // The game was handed to a board kept from the game before; should that
  // board end before it began the game, the game is started again.
  bool handedToKeptBoard = false;

  std::string InFilesDir(const std::string& name) const { return filesDir + name; }
  std::string InBoardDir(const std::string& name) const { return boardDir + name; }
  // The game's own PGN file by its full name: a stored name is relative to
  // where the program started, not to the files directory.
  std::string GameFile() const { return tourney::OpenablePath(pgnFile); }
  // Whether the board's process is gone (or was never started).
  bool BoardHasEnded() const { return !board->IsStarted() || board->HasEnded(); }
};

}  // namespace running
