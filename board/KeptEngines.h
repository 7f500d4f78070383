#pragma once
#include <memory>
#include <vector>

#include "board/BoardOptions.h"
#include "board/Engine.h"

namespace board {

// The engines a board keeps alive between its games for the next game: an
// engine asked for again (the same program and options, the same pondering)
// plays on, whatever colour it has now; the others are ended.
class KeptEngines {
 public:
  KeptEngines() = default;
  KeptEngines(const KeptEngines&) = delete;
  KeptEngines& operator=(const KeptEngines&) = delete;
  ~KeptEngines() { EndAll(); }

  // Takes an engine whose game has ended; it no longer writes to that
  // game's debug file.
  void Keep(std::unique_ptr<Engine> engine);
  // The kept engine that is the engine `setup` asks for and that still
  // runs, or nothing.
  std::unique_ptr<Engine> Take(const EngineSetup& setup, bool ponder);
  bool Empty() const { return engines_.empty(); }
  size_t Count() const { return engines_.size(); }
  // Asks the engines still kept to quit and waits for them, a moment each
  // at most, then kills what is left.
  void EndAll();

 private:
  static constexpr int kQuitWaitMs = 500;
  std::vector<std::unique_ptr<Engine>> engines_;
};

}  // namespace board
