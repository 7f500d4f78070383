#pragma once

namespace running {

// The Runner's switch as the pieces that switch it see it (the Schedule, the
// SPRT's stop): they are handed this, not the Runner, so that none of them
// depends on the Runner they serve.
class RunnerSwitch {
 public:
  virtual bool IsRunning() const = 0;
  virtual void SwitchOn() = 0;
  virtual void SwitchOff() = 0;

 protected:
  ~RunnerSwitch() = default;
};

}  // namespace running
