/*
 * Measures each run of marked work to set how long the next one waits.
 */
#include "running/PacedWork.h"

#include <cmath>

namespace running {

bool PacedWork::RunIfDue(bool force, const std::function<void()>& work) {
  const double start = clockMs_();
  if (!due_ || (!force && start < static_cast<double>(notBefore_))) return false;
  // Cleared before the work, so a Mark made during it stays.
  due_ = false;
  work();
  const double end = clockMs_();
  notBefore_ = static_cast<int64_t>(std::ceil(end + (end - start) * static_cast<double>(share_)));
  return true;
}

}  // namespace running
