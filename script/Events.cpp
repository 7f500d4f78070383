/*
 * Announces tourney happenings to scripts: the Raise functions with details first store them in
 * script variables and then raise a named event through ScriptHooks. The order matters, because
 * the values must be in place by the time the event is raised. The variables live in the current
 * SymbolTable under fixed names, so the next event of the same kind overwrites them.
 */
#include "script/Events.h"

#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"

namespace script {

// wake is handed on to the hook unchanged; of the events raised here, only EventSpoolGame passes
// false.
void RaiseEvent(const std::string& eventName, bool wake) { ScriptHooks::RaiseEvent(eventName, wake); }

void RaiseSpoolGameEvent(int gameNumber) {
  SymbolTable::Current().SetNumber("$SpoolGNumber", gameNumber, true);
  RaiseEvent("EventSpoolGame", false);
}

void RaiseGameBeginEvent(const std::string& white, const std::string& black, int round, int subRound, int number,
                         int whiteNumber, int blackNumber) {
  SymbolTable& table = SymbolTable::Current();
  table.SetString("$GameBWhite", white, true);
  table.SetString("$GameBBlack", black, true);
  // The round and game numbers are stored as strings here, while RaiseGameEndEvent stores its own
  // with SetNumber.
  table.SetString("$GameBRound", std::to_string(round), true);
  table.SetString("$GameBSubRound", std::to_string(subRound), true);
  table.SetString("$GameBNumber", std::to_string(number), true);
  table.SetString("$GameBWhiteNumber", std::to_string(whiteNumber), true);
  table.SetString("$GameBBlackNumber", std::to_string(blackNumber), true);
  RaiseEvent("EventGameBegin", true);
}

void RaiseGameEndEvent(const std::string& white, const std::string& black, int round, int subRound, int number,
                       int whiteNumber, int blackNumber, const std::string& result, const std::string& status) {
  SymbolTable& table = SymbolTable::Current();
  // These names differ from those of RaiseGameBeginEvent, so a game that begins does not overwrite
  // the values of one that has ended.
  table.SetString("$GameEWhite", white, true);
  table.SetString("$GameEBlack", black, true);
  table.SetNumber("$GameERound", round, true);
  table.SetNumber("$GameESubRound", subRound, true);
  table.SetNumber("$GameENumber", number, true);
  table.SetNumber("$GameEWhiteNumber", whiteNumber, true);
  table.SetNumber("$GameEBlackNumber", blackNumber, true);
  table.SetString("$GameEResult", result, true);
  table.SetString("$GameEStatus", status, true);
  RaiseEvent("EventGameEnd", true);
}

void RaiseRoundEndEvent(int round) {
  SymbolTable::Current().SetNumber("$RoundENumber", round, true);
  RaiseEvent("EventRoundEnd", true);
}

void RaiseRoundBeginEvent(int round) {
  SymbolTable::Current().SetNumber("$RoundBNumber", round, true);
  RaiseEvent("EventRoundBegin", true);
}

void RaiseSprtEndEvent(const std::string& hypothesis, double llr, int games) {
  SymbolTable& table = SymbolTable::Current();
  table.SetString("$SprtResult", hypothesis, true);
  table.SetNumber("$SprtLLR", llr, true);
  table.SetNumber("$SprtGames", games, true);
  RaiseEvent("EventSprtEnd", true);
}

}  // namespace script
