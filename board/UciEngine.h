#pragma once
#include "board/Engine.h"

namespace board {

// An engine speaking UCI. UCI engines never claim results; the referee
// judges every end itself. They are not asked to ponder.
class UciEngine : public Engine {
 public:
  using Engine::Engine;

  void OnDeadline(int64_t nowMicros) override;
  void StartThinking(const GameRecord& game, const ChessClock& clock, Color own) override;
  void TellResult(const GameOutcome& outcome) override;

 protected:
  void Greet(int64_t nowMicros) override;
  std::optional<EngineMessage> Interpret(const std::string& line, int64_t nowMicros) override;

 private:
  bool uciok_ = false;
  // "position startpos" or "position fen FEN", then with " moves ..."
  // growing by one move per ply.
  std::string startCommand_;
  std::string positionCommand_;
  size_t movesInCommand_ = 0;
};

}  // namespace board
