// The board's command line, one argument a line, and the time control and
// engine commands it names.
#include "FuzzInput.h"
#include "board/CommandLine.h"
#include "board/ShellWords.h"
#include "board/TimeControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = fuzz::Lines(data, size);
  board::CommandLine::WantsUsage(args);
  const board::BoardOptions options = board::CommandLine::Parse(args);
  if (const auto tc = board::TimeControl::Parse(options.timeControl, options.increment, options.movesPerSession)) {
    tc->LevelCommand();
    tc->PgnValue();
  }
  for (const board::EngineSetup* engine : {&options.first, &options.second})
    board::ShellWords::Join(board::ShellWords::Split(engine->command));
  return 0;
}
