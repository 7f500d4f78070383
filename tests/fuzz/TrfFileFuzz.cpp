// The TRF file of ImportTrf: anything that does not fit is refused with the
// line, anything read can be written back.
#include "FuzzInput.h"
#include "platform/Output.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"
#include "tourney/TrfFile.h"

using namespace platform;
using namespace settings;
using namespace tourney;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tourney tourney("Fuzz", Output::Instance(), Settings::Instance());
  std::string error;
  if (TrfFile::Read(fuzz::Text(data, size), tourney, nullptr, error)) TrfFile::Write(tourney, error);
  return 0;
}
