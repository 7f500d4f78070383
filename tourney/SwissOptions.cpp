/*
 * Copies the swiss settings into a plain value, holding the lock until the return so that they
 * belong together.
 */
#include "tourney/SwissOptions.h"

#include "settings/Settings.h"

using namespace settings;

namespace tourney {

SwissOptions SwissOptions::From(const Settings& settings) {
  const auto lock = settings.Lock();
  SwissOptions options;
  options.pairTimeout = settings.SwissPairTimeout;
  options.system = settings.SwissSystem;
  options.autoRun = settings.AutoRun;
  return options;
}

}  // namespace tourney
