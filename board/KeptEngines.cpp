#include "board/KeptEngines.h"

#include <utility>

namespace board {

void KeptEngines::Keep(std::unique_ptr<Engine> engine) {
  engine->DetachLog();
  engines_.push_back(std::move(engine));
}

std::unique_ptr<Engine> KeptEngines::Take(const EngineSetup& setup, bool ponder) {
  for (auto it = engines_.begin(); it != engines_.end(); ++it) {
    Engine& engine = **it;
    if (!engine.Setup().SameEngineAs(setup)) continue;
    // A UCI engine was told whether to ponder when it started.
    if (setup.uci && engine.Settings().ponder != ponder) continue;
    // One that died while it waited is of no use; a fresh one is started.
    if (!engine.CanPlayOn()) continue;
    std::unique_ptr<Engine> taken = std::move(*it);
    engines_.erase(it);
    return taken;
  }
  return nullptr;
}

void KeptEngines::EndAll() {
  for (auto& engine : engines_) engine->Quit();
  for (auto& engine : engines_) engine->EndProcess(kQuitWaitMs);
  engines_.clear();
}

}  // namespace board
