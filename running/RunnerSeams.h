#pragma once

#include "running/BoardStarter.h"
#include "running/RunnerClock.h"
#include "running/RunnerFiles.h"

namespace running {

// What the Runner starts boards with, watches their files through and tells
// the time by: the real ones unless a test hands in its own, which then
// steps Runner::Pass itself, without the Runner's threads. Each outlives the
// Runner.
struct RunnerSeams {
  BoardStarter* boards = &BoardStarter::Processes();
  RunnerFiles* files = &RunnerFiles::Disk();
  RunnerClock* clock = &RunnerClock::Steady();
  // False: the Runner starts no thread of its own.
  bool threads = true;
};

}  // namespace running
