#pragma once
#include <string>
#include <vector>

namespace running {

// With Affinity on, each place (slot) of the Runner has CPUs of its own,
// and its board pins the engines to them.
namespace CpuPlaces {

// The CPUs of place `slot` (from 0) of `places`: the usable CPUs dealt out
// round robin, so that no two places share one while there are CPUs enough;
// with fewer CPUs than places each place gets one, shared with others.
std::vector<int> ForPlace(const std::vector<int>& usable, int slot, int places);

// The board option for the place on this machine: " /affinity=0,2"; empty
// for a place not known or when the system names no CPU.
std::string BoardOption(int slot, int places);

}  // namespace CpuPlaces

}  // namespace running
