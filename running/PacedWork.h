#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace running {

// Work after a result whose cost grows with the tourney (rewriting the
// standings, reading the SPRT): done at once while it is cheap, and when it
// is not, no sooner than `share` times its last duration after that run, so
// that it never takes more than about 1/share of the Runner's time however
// many games the tourney has. Marked work is never dropped, only gathered.
class PacedWork {
 public:
  // `clockMs` reads a steady clock in milliseconds, the clock of every time
  // given here.
  PacedWork(int64_t share, std::function<double()> clockMs) : share_(share), clockMs_(std::move(clockMs)) {}

  void Mark() { due_ = true; }
  bool IsMarked() const { return due_; }
  // When the marked work may run; 0 when it may run now or nothing is marked.
  int64_t NotBefore() const { return due_ ? notBefore_ : 0; }
  // Runs the marked work when its time has come, or at once when forced.
  // True when it ran.
  bool RunIfDue(bool force, const std::function<void()>& work);

 private:
  int64_t share_;
  std::function<double()> clockMs_;
  bool due_ = false;
  int64_t notBefore_ = 0;
};

}  // namespace running
