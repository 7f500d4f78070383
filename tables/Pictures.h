#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace tables {

// One of the bar pictures of the HTML table, kept inside the program.
struct Picture {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

namespace Pictures {

// "break.gif", "full.gif" and "half.gif".
std::span<const Picture> All();

// Writes each picture that is missing in the directory (given with its
// trailing '/', or empty for the current one). False when one could not be
// written.
bool WriteMissing(const std::string& directory);

}  // namespace Pictures

}  // namespace tables
