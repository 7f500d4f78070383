#pragma once

#include <cstdint>

namespace tourney {

// How far the chain search goes from a bracket before it gives up: the plain
// mode floats the parity only, the extra-floats mode up to a budget of
// floaters, the full mode any number and then merges the rest of the chain.
enum class SearchMode : int32_t { WithExtraFloats = 1, Plain = 3, Full = 5 };

}  // namespace tourney
