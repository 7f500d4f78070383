// The player file (and, when it is none, its reading as a winboard.ini).
#include "FuzzInput.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/PlayerFile.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tourney tourney("Fuzz", Output::Instance(), Settings::Instance());
  PlayerList list(tourney);
  PlayerFile::Read(list, fuzz::AsFile(data, size));
  return 0;
}
