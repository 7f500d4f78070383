#pragma once

#include <cstdint>
#include <string>

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {

// The settings a swiss pairing step follows, read once by whoever starts the
// step, so that the pairing itself never looks at the settings.
struct SwissOptions {
  int32_t pairTimeout = 5;          // seconds per attempt of the brackets search
  std::string system = "brackets";  // brackets, bracketsonly or matching
  bool autoRun = false;             // a finished round pairs the next one

  // Reads the values under the settings' lock.
  static SwissOptions From(const settings::Settings& settings);
};

}  // namespace tourney
