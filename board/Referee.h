#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Adjudicator.h"
#include "board/BoardOptions.h"
#include "board/ChessClock.h"
#include "board/DebugLog.h"
#include "board/Engine.h"
#include "board/GameOutcome.h"
#include "board/GameRecord.h"
#include "board/KeptEngines.h"

namespace board {

// Where the board's own time goes in a game, for the benchmark.
struct RefereeStats {
  int plies = 0;
  int64_t gameMicros = 0;    // from the first move request to the game's end
  int64_t waitMicros = 0;    // of which waiting for the engines
  int64_t finishMicros = 0;  // ending the game: telling the engines, writing the files
  int64_t OwnMicros() const { return gameMicros - waitMicros + finishMicros; }
  // Moments of the game (SystemTime::NowMicros): both engines started, both
  // ready, the game decided, its files written, the engines gone.
  int64_t launchedAt = 0, readyAt = 0, decidedAt = 0, writtenAt = 0, endedAt = 0;
};

// Plays one game between two engines: starts them, asks each in turn for
// a move under the clock, judges every move and message by the rules, and
// decides the result. The first engine plays white.
class Referee {
 public:
  // Without flagging, an engine silent this long past its time is given up.
  static constexpr int64_t kHangGraceMicros = 30 * 1000 * 1000;

  Referee(const BoardOptions& options, const GameSettings& settings, DebugLog& log)
      : Referee(options, settings, settings, log) {}
  // Each engine with its own settings (time odds). With `kept`, an engine
  // that may be kept (/reuse) is taken from there when it was kept from a
  // game before, and goes back there after the game when it can play on.
  Referee(const BoardOptions& options, const GameSettings& white, const GameSettings& black, DebugLog& log,
          KeptEngines* kept = nullptr);

  // The game starts from this record (a position and opening moves)
  // instead of the normal start position; its moves are book moves.
  void StartFrom(const GameRecord& opening) {
    game_ = opening;
    comments_.assign(static_cast<size_t>(game_.Plies()), "book");
  }
  // Starts the engines and plays until the game ends.
  GameOutcome Play();
  // Tells the engines still there how the game ended and asks those that
  // are not kept to quit.
  void DismissEngines(const GameOutcome& outcome);
  // Gives the engines a moment to exit, then kills those that did not; the
  // kept ones go back to be kept.
  void EndEngines();

  std::string PlayerName(Color side) const { return engines_[Index(side)]->Name(); }
  const GameRecord& Game() const { return game_; }
  // A comment for every ply: "book" for an opening move, else the engine's
  // score and depth and the time it used ("+0.35/12 0.52s").
  const std::vector<std::string>& MoveComments() const { return comments_; }
  // What of the options asked for did not reach each engine.
  std::vector<std::string> OptionProblems(Color side) const { return engines_[Index(side)]->OptionProblems(); }
  const RefereeStats& Stats() const { return stats_; }

 private:
  struct Heard {
    Color from;
    EngineMessage message;
  };
  struct DrawOffer {
    Color by;
    int validUntilPly;
  };

  std::optional<GameOutcome> StartEngines();
  // Waits until no engine is starting any more.
  void AwaitStartingEngines();
  // A kept engine that did not answer the new game is replaced by a fresh
  // one; true when one was.
  bool ReplaceSilentKeptEngines();
  std::optional<GameOutcome> PlayTurn();
  std::optional<GameOutcome> ApplyMove(Color side, const std::string& text);
  // After `side` moved and the game goes on.
  std::optional<GameOutcome> AfterMove(Color side);
  void NoteLivePosition(Color side, const std::optional<SearchReport>& report);
  std::optional<GameOutcome> Handle(const Heard& heard);
  std::optional<GameOutcome> HandleDrawOffer(Color by);
  std::optional<GameOutcome> HandleClaim(Color by, GameOutcome::Result claimed);
  // An engine that sent more than it may in one game loses.
  std::optional<GameOutcome> FloodedEngine() const;
  std::optional<GameOutcome> LostEngine() const;
  // `side` used `usedMicros` on its move (or waited that long without one).
  GameOutcome TimeForfeit(Color side, int64_t usedMicros) const;
  // Sends what is queued, logs, then waits for output until `deadline`.
  // False when the deadline passed with nothing heard; `heardAt` is when
  // the wait ended.
  bool Listen(int64_t deadline, std::vector<Heard>& heard, int64_t& heardAt);

  const bool autoflag_;
  // Move comments also give nodes, nps and selective depth.
  const bool pgnExtras_;
  // A side whose clock is more than this past zero when it moves loses on
  // time; the margin absorbs pipe and scheduling latency.
  const int64_t flagMarginMicros_;
  DebugLog& log_;
  GameRecord game_;
  std::vector<std::string> comments_;
  // Each side's last search report, for the live line of the debug file.
  std::array<std::optional<SearchReport>, 2> lastReports_;
  ChessClock clock_;
  std::array<std::unique_ptr<Engine>, 2> engines_;
  std::array<bool, 2> gone_{false, false};
  std::array<GameSettings, 2> settings_;
  DebugLog* engineLog_;
  KeptEngines* kept_;
  // The engine came from `kept_`; it goes back there after the game.
  std::array<bool, 2> renewed_{false, false};
  std::array<bool, 2> keep_{false, false};
  std::optional<DrawOffer> drawOffer_;
  // The ply at which the last offer was passed on to the opponent.
  int forwardedOfferAtPly_ = -1;
  // Heard in the same read as a move, after it: for the next turn.
  std::vector<Heard> pending_;
  Adjudicator adjudicator_;
  RefereeStats stats_;
  int64_t launchedAt_ = 0;
};

}  // namespace board
