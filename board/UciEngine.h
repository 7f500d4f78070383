#pragma once
#include "board/Engine.h"

namespace board {

// An engine speaking UCI. UCI engines never claim results; the referee
// judges every end itself. With pondering on, an engine that names the
// reply it expects ("bestmove X ponder Y") thinks about Y on its
// opponent's time ("go ponder"); the opponent's move then is a "ponderhit"
// when it is Y, else the search is stopped and its move thrown away. The
// fresh search then starts only once the stopped one has answered: an
// engine that still searches reads a "go" too late, with a clock that has
// run meanwhile.
class UciEngine : public Engine {
 public:
  using Engine::Engine;

  void OnDeadline(int64_t nowMicros) override;
  void StartThinking(const GameRecord& game, const ChessClock& clock, Color own) override;
  void StartPondering(const GameRecord& game, const ChessClock& clock, Color own) override;
  void TellResult(const GameOutcome& outcome) override;

 protected:
  void Greet(int64_t nowMicros) override;
  void BeginNewGame(int64_t nowMicros) override;
  std::optional<EngineMessage> Interpret(const std::string& line, int64_t nowMicros) override;
  void SendOption(const EngineOption& option, const std::string& value) override;

 private:
  // "position ..." for the game so far.
  std::string PositionCommand(const GameRecord& game);
  // " wtime W btime B ..." (or " movetime T") and the search limits;
  // `usedMicros` of its own clock have gone by since its turn began.
  std::string SearchLimits(const ChessClock& clock, Color own, int64_t usedMicros = 0) const;
  // Sends the search that waited for a stopped one to answer.
  void StartDeferredSearch(int64_t nowMicros);
  void ReadInfo(const std::string& line);
  // Sets UCI_Chess960 for the game's variant; false when it refused the engine.
  bool SetVariant();

  bool uciok_ = false;
  // "position startpos" or "position fen FEN", then with " moves ..."
  // growing by one move per ply.
  std::string startCommand_;
  std::string positionCommand_;
  size_t movesInCommand_ = 0;
  std::string expectedReply_;  // the Y of its last "bestmove X ponder Y"
  std::string ponderingOn_;    // the move it thinks about now, if any
  int staleMoves_ = 0;         // stopped searches whose bestmove is still to come
  bool searching_ = false;     // a "go" is not yet answered
  // After a ponder miss: the search to start once the stopped one answers
  // (its bestmove, or the readyok that follows the stop), with the clock it
  // reads and when its turn began.
  struct DeferredSearch {
    std::string position;
    const ChessClock* clock = nullptr;
    Color own = Color::White;
    int64_t turnStartMicros = 0;
  };
  std::optional<DeferredSearch> deferred_;
  bool chess960Set_ = false;  // UCI_Chess960 was set on
};

}  // namespace board
