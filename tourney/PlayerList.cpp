/*
 * Holds the players that can be entered in a tourney, numbered from 1 in list order, and reports
 * changes through the tourney's output. Creation keeps names unique by merging a repeated
 * definition into the first one, which lets SetEngine address a player by name afterwards. A
 * number is only a place in the list, so deleting a player renumbers those behind it.
 */
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/PlayerFile.h"

using namespace platform;
using namespace text;

namespace tourney {

PlayerList::PlayerList(Tourney& tourney) : tourney_(tourney) {}

namespace {

// Options of a second definition are added to the first one's unless equal;
// an empty second value adds nothing (not even the separating blank).
void MergeOptions(std::string& existing, const std::string& added) {
  // The texts are compared as a whole, not option by option: "-a" merged with "-b" becomes "-a
  // -b".
  if (existing.empty()) {
    existing = added;
  } else if (!added.empty() && added != existing) {
    existing += " " + added;
  }
}

}  // namespace

bool PlayerList::CreatePlayer(const std::string& name, const std::string& dir, const std::string& initString,
                              const std::string& whiteOptions, const std::string& blackOptions,
                              const std::string& programExe, const std::string& group, int32_t rating) {
  if (programExe.empty()) return false;
  const std::string playerName = name.empty() ? programExe : name;
  for (auto& existing : Players) {
    // For a known name only the two colour option texts are merged; directory, program, group and
    // rating stay as first defined. The result is still true, so a caller goes on to merge the
    // engine settings as well.
    if (existing->Name == playerName) {
      MergeOptions(existing->WhiteOptions, whiteOptions);
      MergeOptions(existing->BlackOptions, blackOptions);
      return true;
    }
  }
  auto player = std::make_unique<Player>();
  player->Name = playerName;
  player->Dir = dir;
  player->InitString = initString;
  player->WhiteOptions = whiteOptions;
  player->BlackOptions = blackOptions;
  player->ProgramExe = programExe;
  player->Group = group;
  player->Rating = rating;
  // The number must equal the place in the list plus one, the same rule Renumber restores after a
  // deletion.
  player->Number = static_cast<int32_t>(Players.size()) + 1;
  Players.push_back(std::move(player));
  tourney_.Out().Print("Player %s created.\n", ShowControls(playerName).c_str());
  return true;
}

void PlayerList::SetEngine(const std::string& name, const PlayerEngine& engine) {
  // Only empty engine fields are filled, so the first definition wins here too. An unknown name
  // changes nothing.
  for (auto& player : Players)
    if (player->Name == name) player->Engine.FillFrom(engine);
}

Player* PlayerList::FindByNumber(int32_t number) {
  for (auto& player : Players) {
    if (player->Number == number) return player.get();
  }
  return nullptr;
}

// Matches the beginning of a name, with case counting, and returns the first hit in list order; an
// empty text finds the first player. IsNameFree compares whole names instead, so a text can be
// free and still find someone here.
Player* PlayerList::FindByName(const std::string& text) {
  for (auto& player : Players) {
    if (player->Name.compare(0, text.size(), text) == 0 && player->Name.size() >= text.size()) {
      return player.get();
    }
  }
  return nullptr;
}

bool PlayerList::IsNameFree(const std::string& text) const {
  for (const auto& player : Players) {
    if (player->Name == text) return false;
  }
  return true;
}

bool PlayerList::DeletePlayer(int32_t number) {
  for (auto it = Players.begin(); it != Players.end(); ++it) {
    if ((*it)->Number == number) {
      // The message comes before the erase because the name is destroyed with the player.
      tourney_.Out().Print("Player '%s' deleted from player list.\n", ShowControls((*it)->Name).c_str());
      Players.erase(it);
      break;
    }
  }
  // Deleting number 2 of 4 turns 3 and 4 into 2 and 3, so numbers noted before the call may now
  // mean another player. The result is true even when no player had the number.
  Renumber();
  return true;
}

void PlayerList::Renumber() {
  int32_t number = 0;
  for (auto& player : Players) player->Number = ++number;
}

void PlayerList::ListPlayers(const std::string& text, bool byGroup) const {
  Output& out = tourney_.Out();
  for (const auto& player : Players) {
    // A group must match exactly, while a name needs only its beginning, in any case. An empty
    // group text lists the players without a group.
    const bool listed = byGroup ? player->Group == text : StartsWithNoCase(player->Name, text);
    if (!listed) continue;
    out.Print("%2d. %-20s", player->Number, ShowControls(player->Name).c_str());
    if (player->Group.empty()) {
      out.Print("\n");
    } else {
      out.Print("  Groups: %s\n", player->Group.c_str());
    }
  }
}

bool PlayerList::ReadPlayers(const std::string& path) { return PlayerFile::Read(*this, path); }

bool PlayerList::WritePlayers(const std::string& path) const { return PlayerFile::Write(*this, path); }

}  // namespace tourney
