// What an engine sends the board: the first byte picks the protocol (even:
// CECP, odd: UCI) and how the rest is cut into reads; the rest is the
// engine's output.
#include "FuzzInput.h"
#include "board/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  board::EngineSetup setup;
  setup.command = "engine";
  setup.uci = data[0] & 1;
  const size_t piece = 1 + (data[0] >> 1);
  board::DebugLog log("");
  const auto engine = board::Engine::Create("first", setup, board::GameSettings{}, log);
  std::vector<board::EngineMessage> messages;
  int64_t now = 0;
  for (size_t at = 1; at < size; at += piece) {
    engine->Receive(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at), messages, now);
    now += 1000;
    if (now > engine->PhaseDeadline() && engine->CurrentPhase() == board::Engine::Phase::Starting)
      engine->OnDeadline(now);
  }
  engine->ReceiveEnd(messages, now);
  engine->Name();
  return 0;
}
