#pragma once

#include <cstddef>
#include <string>

// How often `needle` stands in `text`, overlapping places included.
inline size_t CountOf(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}
