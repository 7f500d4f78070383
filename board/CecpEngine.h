#pragma once
#include <map>

#include "board/Engine.h"

namespace board {

// An engine speaking CECP (the xboard protocol, versions 1 and 2).
// We never send signals: we ask for sigint=0 by accepting it and send no
// interrupts otherwise, since the board never makes an engine ponder-stop
// or analyse.
class CecpEngine : public Engine {
 public:
  using Engine::Engine;

  void OnDeadline(int64_t nowMicros) override;
  void StartThinking(const GameRecord& game, const ChessClock& clock, Color own) override;
  void TellDrawOffer() override;
  void TellResult(const GameOutcome& outcome) override;

 protected:
  void Greet(int64_t nowMicros) override;
  void BeginNewGame(int64_t nowMicros) override;
  std::optional<EngineMessage> Interpret(const std::string& line, int64_t nowMicros) override;
  void SendOption(const EngineOption& option, const std::string& value) override;
  bool SendUnlisted(const OptionSetting& setting) override;

 private:
  void AnswerFeatures(const std::string& line, int64_t nowMicros);
  void FinishFeatures(int64_t nowMicros);
  // "new", the game's time control and modes, then a ping when the engine
  // answers one; Ready at its pong.
  void StartGame(int64_t nowMicros);
  bool Feature(const std::string& name, bool fallback) const;
  std::optional<EngineMessage> ResultClaim(const std::string& line) const;
  // Tells a game that began elsewhere: force mode, the start position
  // (setboard, or edit mode for engines without it) and the moves so far.
  void SetUpGame(const GameRecord& game);
  void SendEdit(const Position& pos);
  void SendMove(const GameRecord& game, int ply);

  std::map<std::string, std::string> features_;
  bool featuresDone_ = false;
  std::string lastRelayed_;
  bool toldGame_ = false;
  // Whether its variants feature lists the variant.
  bool PlaysVariant(const std::string& variant) const;
  int pingsSent_ = 0;
};

}  // namespace board
