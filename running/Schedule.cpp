/*
 * Switches the Runner on and off at set times from a thread of its own. Loop has CheckTimes
 * compare the clock with both times, then sleeps until the wait is over or Stop wakes it. The
 * mutex guards the times and the stop flag, and is released before the Runner is called. A time of
 * 0 means none is set.
 */
#include "running/Schedule.h"

#include <algorithm>
#include <chrono>

#include "platform/Clock.h"
#include "platform/Output.h"
#include "running/RunnerSwitch.h"
#include "running/RunnerTiming.h"
#include "running/ScheduleTime.h"

using namespace platform;

namespace running {

Schedule::Schedule(RunnerSwitch& runner, Output& output, int64_t intervalMs, double timeScale)
    : runner_(runner), output_(output), interval_(std::max(intervalMs, kMinimumInterval)), timeScale_(timeScale) {}

Schedule::~Schedule() { Stop(); }

void Schedule::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Once stopped, a Schedule can't be started again, as stop_ stays set.
  if (thread_.joinable() || stop_) return;
  thread_ = std::thread(&Schedule::Loop, this);
}

void Schedule::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // A thread can't join itself, so a call from the Schedule's own thread only sets the flag.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Schedule::SetStartTime(std::time_t t) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    startTime_ = t;
  }
  if (t != 0) output_.Print("Start time set to %s", ScheduleTime::AscTime(t).c_str());
}

void Schedule::SetStopTime(std::time_t t) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopTime_ = t;
  }
  if (t != 0) output_.Print("Stop time set to %s", ScheduleTime::AscTime(t).c_str());
}

void Schedule::RestoreTimes(std::time_t start, std::time_t stop) {
  std::lock_guard<std::mutex> lock(mutex_);
  startTime_ = start;
  stopTime_ = stop;
}

std::time_t Schedule::StartTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return startTime_;
}

std::time_t Schedule::StopTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopTime_;
}

void Schedule::CheckTimes(std::time_t now) {
  bool switchOn = false;
  bool switchOff = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A time is cleared as it falls due, so it acts once. When both are due the start goes first:
    // with 100 and 200 checked at 250, this call switches on and the next one off.
    if (startTime_ != 0 && now >= startTime_) {
      startTime_ = 0;
      switchOn = true;
    } else if (stopTime_ != 0 && now >= stopTime_) {
      stopTime_ = 0;
      switchOff = true;
    }
  }
  // The banners are printed outside the lock.
  if (switchOn) runner_.SwitchOn();
  if (switchOff) runner_.SwitchOff();
}

void Schedule::Loop() {
  const auto wait =
      std::chrono::milliseconds(RunnerTiming::Scaled(std::max(interval_, RunnerTiming::kScheduleMinimum), timeScale_));
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    lock.unlock();
    CheckTimes(Clock::Now());
    lock.lock();
    // The flag is tested under the lock before sleeping, so a Stop that came during CheckTimes is
    // not missed.
    wake_.wait_for(lock, wait, [this] { return stop_; });
  }
}

}  // namespace running
