#pragma once
// Helpers shared by the fuzz targets: the input as text, as lines, and as a
// file for the readers that take a path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input cut at '\n' (a last line without one counts too).
std::vector<std::string> Lines(const uint8_t* data, size_t size);

// Writes the input to this process's scratch file and returns its path.
const std::string& AsFile(const uint8_t* data, size_t size);

}  // namespace fuzz
