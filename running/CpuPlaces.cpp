/*
 * Deals the usable CPUs out to the Runner's places and writes a place's share as a board option.
 */
#include "running/CpuPlaces.h"

#include "platform/Cpus.h"

namespace running {

std::vector<int> CpuPlaces::ForPlace(const std::vector<int>& usable, int slot, int places) {
  std::vector<int> cpus;
  if (usable.empty() || slot < 0 || places < 1) return cpus;
  const size_t count = usable.size();
  const size_t place = static_cast<size_t>(slot % places);
  const size_t share = static_cast<size_t>(places);
  // With 3 CPUs and 5 places, place 4 gets usable[1], shared with place 1.
  if (count < share) return {usable[place % count]};
  // With 5 CPUs and 2 places, place 0 gets usable[0], [2] and [4].
  for (size_t i = place; i < count; i += share) cpus.push_back(usable[i]);
  return cpus;
}

std::string CpuPlaces::BoardOption(int slot, int places) {
  const std::vector<int> cpus = ForPlace(platform::Cpus::Usable(), slot, places);
  if (cpus.empty()) return "";
  std::string option = " /affinity=";
  for (size_t i = 0; i < cpus.size(); ++i) option += (i > 0 ? "," : "") + std::to_string(cpus[i]);
  return option;
}

}  // namespace running
