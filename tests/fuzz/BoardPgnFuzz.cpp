// The board's PGN reading and the viewer that replays what it read.
#include <sstream>

#include "FuzzInput.h"
#include "board/GameViewer.h"
#include "board/PgnReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(fuzz::Text(data, size));
  std::ostringstream out;
  for (const board::PgnGame& game : board::PgnReader::Read(in)) board::GameViewer::ShowGame(game, out);
  return 0;
}
