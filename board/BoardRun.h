#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardOptions.h"
#include "board/DebugLog.h"
#include "board/GameOutcome.h"
#include "board/KeptEngines.h"
#include "board/Referee.h"

namespace board {

// One run of the board in play mode: the debug file's header, the game, the
// PGN file, and the debug file's last line, in that order.
class BoardRun {
 public:
  static constexpr const char* kDebugFile = "winboard.debug";
  static constexpr const char* kVersion = "1.0";
  // The exit status when the game file or the debug file could not be written.
  static constexpr int kCannotWrite = 1;

  // `debugPath` empty: no debug file (benchmarks).
  BoardRun(BoardOptions options, std::vector<std::string> args, const std::string& debugPath = kDebugFile);

  // Plays the game and writes the files; the exit status of the program.
  // With `kept`, engines that may be kept come from there and go back.
  int Execute(KeptEngines* kept = nullptr);
  const RefereeStats& Stats() const { return stats_; }
  const GameOutcome& Outcome() const { return outcome_; }
  // Appends the moments of the game to `path` (for the turnaround
  // benchmark): the board's start `startedAt`, the engines launched and
  // ready, the game decided, the time spent waiting for the engines, the
  // files written and the engines ended.
  void AppendTimes(const std::string& path, int64_t startedAt) const;

 private:
  void WriteHeader();
  // False when the game file could not be written.
  bool WritePgn(const Referee& referee);
  // Appends the final position to the /epdOut file: one line, written at
  // once, after the PGN file, so that a game collected again (a kill after
  // the append) is never there twice.
  void AppendEpd(const Referee& referee);
  GameSettings SettingsFromOptions();
  // Opens the endgame tables asked for; without any, the games go on
  // without them and the header says why.
  void OpenTablebases();
  // The game's settings with the engine's own time control, if it has one.
  GameSettings SettingsForEngine(const EngineSetup& engine, const std::string& label);
  // The game's start from /fen and /moves; nothing, with `error` set, when
  // they cannot be played.
  std::optional<GameRecord> OpeningFromOptions(std::string& error) const;

  BoardOptions options_;
  std::vector<std::string> args_;
  DebugLog log_;
  GameSettings settings_;
  std::array<GameSettings, 2> engineSettings_;  // white's, black's
  GameOutcome outcome_;
  RefereeStats stats_;
};

}  // namespace board
