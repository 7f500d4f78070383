#include "running/EngineFailure.h"

#include "text/TextUtils.h"

using namespace text;

namespace running {

namespace EngineFailure {

namespace {

// How the banner names the way the board ended the game, or "" for an
// ordinary end. A hung engine shows as a loss on time.
std::string Heading(const std::string& termination) {
  if (EqualNoCase(termination, "abandoned") || EqualNoCase(termination, "rules infraction")) return "Engine failure";
  if (EqualNoCase(termination, "time forfeit")) return "Lost on time";
  return "";
}

// The side the reason is about: the one it begins with ("Black's engine
// crashed"), or the one it ends naming ("False draw claim by White"); empty
// when it names neither.
std::string SideNamed(const std::string& reason) {
  for (const char* side : {"white", "black"}) {
    if (StartsWithNoCase(reason, side)) return side;
    const std::string byTheSide = std::string(" by ") + side;
    if (reason.size() >= byTheSide.size() && EqualNoCase(reason.substr(reason.size() - byTheSide.size()), byTheSide))
      return side;
  }
  return "";
}

}  // namespace

std::string Note(const std::string& termination, const std::string& reason, const std::string& whiteName,
                 const std::string& blackName) {
  const std::string heading = Heading(termination);
  if (heading.empty()) return "";
  std::string who;
  const std::string side = SideNamed(reason);
  if (side == "white") {
    who = whiteName + " (white)";
  } else if (side == "black") {
    who = blackName + " (black)";
  } else {
    who = whiteName + " (white), " + blackName + " (black)";
  }
  return heading + ": " + who + ": " + (reason.empty() ? termination : reason);
}

}  // namespace EngineFailure

}  // namespace running
