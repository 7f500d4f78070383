// winboard.ini: its engine lists as a file, and each line as an engine line.
#include "FuzzInput.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"
#include "tourney/WinboardIni.h"

using namespace platform;
using namespace settings;
using namespace tourney;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tourney tourney("Fuzz", Output::Instance(), Settings::Instance());
  PlayerList list(tourney);
  WinboardIni::Import(list, fuzz::AsFile(data, size));
  PlayerList lines(tourney);
  for (const std::string& line : fuzz::Lines(data, size)) WinboardIni::ParseEngineLine(lines, line, line.size() % 2);
  return 0;
}
