#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform {
class Output;
}  // namespace platform

namespace running {

class RunnerSwitch;

// Switches the Runner on at the start time and off at the stop time (each
// used once). Its thread looks at the clock once per interval, at least once
// a second.
class Schedule {
 public:
  static constexpr int64_t kMinimumInterval = 200;

  // `timeScale` shortens the wait between looks (RunnerTiming).
  Schedule(RunnerSwitch& runner, platform::Output& output, int64_t intervalMs, double timeScale);
  ~Schedule();
  Schedule(const Schedule&) = delete;
  Schedule& operator=(const Schedule&) = delete;

  void Start();
  // Ends the thread and waits for it. Safe to call more than once.
  void Stop();

  // Stores the time (0 clears it); a time that is set is announced.
  void SetStartTime(std::time_t t);
  void SetStopTime(std::time_t t);
  // For the tourney file: the times without a message.
  void RestoreTimes(std::time_t start, std::time_t stop);
  std::time_t StartTime() const;
  std::time_t StopTime() const;

  // One look at the clock: switches the Runner when a time has come.
  void CheckTimes(std::time_t now);

  int64_t IntervalMs() const { return interval_; }

 private:
  void Loop();

  RunnerSwitch& runner_;
  platform::Output& output_;
  const int64_t interval_;
  const double timeScale_;
  // Guards both times, so that a setter and the thread never meet halfway.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::time_t startTime_ = 0;
  std::time_t stopTime_ = 0;
  std::thread thread_;
};

}  // namespace running
