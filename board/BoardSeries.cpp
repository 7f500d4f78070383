#include "board/BoardSeries.h"

#include <utility>

#include "board/BoardRun.h"
#include "board/CommandLine.h"
#include "board/ShellWords.h"
#include "board/SystemTime.h"

namespace board {

int BoardSeries::Play(std::vector<std::string> args, int64_t startedAt) {
  int status = 0;
  for (;;) {
    BoardOptions options = CommandLine::Parse(args);
    const bool another = options.first.reuse || options.second.reuse;
    status = PlayOne(args, std::move(options), startedAt);
    // A game whose files could not be written ends the board: the next
    // one would fare no better.
    if (!another || status != 0) break;
    std::string line;
    if (!std::getline(input_, line)) break;
    startedAt = SystemTime::NowMicros();
    args = ShellWords::Split(line);
  }
  kept_.EndAll();
  return status;
}

int BoardSeries::PlayOne(const std::vector<std::string>& args, BoardOptions options, int64_t startedAt) {
  BoardRun run(std::move(options), args);
  const int status = run.Execute(&kept_);
  if (timesPath_ != nullptr) run.AppendTimes(timesPath_, startedAt);
  return status;
}

}  // namespace board
