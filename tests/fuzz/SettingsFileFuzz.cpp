// The settings file, and its lines as Set lines.
#include "FuzzInput.h"
#include "platform/Output.h"
#include "settings/Settings.h"

using namespace platform;
using namespace settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings settings;
  Settings::Install(&settings);
  settings.Read(fuzz::AsFile(data, size), Output::Instance());
  for (const std::string& line : fuzz::Lines(data, size)) settings.SetLine(line);
  Settings::Install(nullptr);
  return 0;
}
