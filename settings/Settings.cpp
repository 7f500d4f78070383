#include "settings/Settings.h"

#include "platform/Files.h"

namespace {

Settings*& InstalledSettings() {
  static Settings* installed = nullptr;
  return installed;
}

}  // namespace

Settings::Settings() : ProgramDir(Files::ProgramDirectory()) {
  WinboardPath = ProgramDir + "quorvix-board";
  for (const char* event : {"EventRoundBegin", "EventRoundEnd", "EventGameBegin", "EventGameEnd",
                            "EventSpoolGame"}) {
    Aliases.push_back({event, ""});
  }
}

Settings::~Settings() = default;

Settings& Settings::Instance() {
  if (Settings* installed = InstalledSettings()) return *installed;
  static Settings fallback;
  return fallback;
}

void Settings::Install(Settings* settings) { InstalledSettings() = settings; }
