#pragma once
#include <vector>

namespace platform {

namespace Cpus {

// The CPUs this process may run on, in ascending order; empty when the
// system does not say.
std::vector<int> Usable();

}  // namespace Cpus

}  // namespace platform
