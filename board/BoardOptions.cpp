/*
 * Compares two engine setups field by field; options must match in order, and the equal sizes keep
 * the loop in range.
 */
#include "board/BoardOptions.h"

namespace board {

bool EngineSetup::SameEngineAs(const EngineSetup& other) const {
  if (command != other.command || directory != other.directory || uci != other.uci ||
      options.size() != other.options.size())
    return false;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].Text() != other.options[i].Text()) return false;
  return true;
}

}  // namespace board
