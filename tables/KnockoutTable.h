#pragma once

#include <string>

namespace tourney {
class Tourney;
}  // namespace tourney

namespace tables {

// The bracket of a knockout below its standings: each round's matches with
// the match score and who went through.
namespace KnockoutTable {

std::string Text(const tourney::Tourney& tourney);
std::string Html(const tourney::Tourney& tourney);

}  // namespace KnockoutTable

}  // namespace tables
