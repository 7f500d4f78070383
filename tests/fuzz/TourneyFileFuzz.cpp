// The tourney file: a damaged one is refused, anything read is usable.
#include "FuzzInput.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tourney tourney("Fuzz", Output::Instance(), Settings::Instance());
  if (tourney.Load(fuzz::AsFile(data, size))) tourney.RecalculateScores();
  return 0;
}
