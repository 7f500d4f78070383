#pragma once

#include <string>

namespace script {

// Queues an event's name as an input line; the alias of that name decides
// what runs. Set the event's $ variables first (global flag set). With wake,
// an idle interpreter wakes at once (every event but EventSpoolGame).
void RaiseEvent(const std::string& eventName, bool wake);

// The events with their variables set as the script language lists them.
void RaiseSpoolGameEvent(int gameNumber);
void RaiseGameBeginEvent(const std::string& white, const std::string& black, int round, int subRound, int number,
                         int whiteNumber, int blackNumber);
void RaiseGameEndEvent(const std::string& white, const std::string& black, int round, int subRound, int number,
                       int whiteNumber, int blackNumber, const std::string& result, const std::string& status);
void RaiseRoundEndEvent(int round);
void RaiseRoundBeginEvent(int round);
// The SPRT of a two-player match has crossed a bound: $SprtResult is "H0" or
// "H1", $SprtLLR the log-likelihood ratio, $SprtGames the games counted.
void RaiseSprtEndEvent(const std::string& hypothesis, double llr, int games);

}  // namespace script
