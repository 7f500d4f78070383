/*
 * Runs the script functions that read a tourney against a small one held by the fixture. SetUp
 * fills it and registers a caller with ScriptHooks, so a test goes through CallBuiltin, as a
 * script word would, and from there reaches CallTourneyBuiltin with the fixture's tourney. The
 * tests then compare the text left in the result variable, or learn that the word was not handled.
 */
#include "app/TourneyBuiltins.h"
#include "platform/Output.h"
#include "script/BuiltinFunctions.h"
#include "script/ScriptHooks.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace script;
using namespace settings;
using namespace tourney;
using namespace app;

namespace {

// A small tourney built by hand: Alpha, Beta, Gamma and five games.
class TourneyBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      auto player = std::make_unique<Player>();
      player->Name = name;
      // Player numbers start at 1 and follow the order in the vector, so player n sits at index n
      // - 1. AddGame relies on this.
      player->Number = static_cast<int32_t>(tourney.Players.size()) + 1;
      tourney.Players.push_back(std::move(player));
    }
    // The numbers 3 and 6 are left out on purpose of the table below: a game's number is not its
    // index. Game 4, for example, is at index 2.
    AddGame(1, 1, 2, 1, GameStatus::READY, GameResult::WHITE_WIN);
    AddGame(2, 3, 1, 1, GameStatus::READY, GameResult::DRAW);
    AddGame(4, 2, 3, 2, GameStatus::SPOOLED, GameResult::UNKNOWN);
    AddGame(5, 1, 3, 2, GameStatus::NOTHING_DONE, GameResult::UNKNOWN);
    AddGame(7, 2, 1, 3, GameStatus::READY, GameResult::WHITE_WIN);
    // Points are held in quarters: 10 / 4 is 2.5, and PlayerGetPoints is expected to give the
    // whole part, 2.
    tourney.Players[0]->Points = 10;  // two and a half points
    tourney.Players[0]->Rank = 1;
    ScriptHooks::SetBuiltinCaller(
        [this](Variable& result, const std::string& word, const std::vector<std::string>& args) {
          return CallTourneyBuiltin(result, word, args, &tourney);
        });
  }
  // The registered lambda holds the fixture's this pointer, so it has to be removed before the
  // fixture is destroyed.
  void TearDown() override { ScriptHooks::SetBuiltinCaller(nullptr); }

  void AddGame(int number, int white, int black, int round, GameStatus status, GameResult result) {
    auto game = std::make_unique<Game>();
    game->Number = number;
    game->WhiteNumber = white;
    game->BlackNumber = black;
    game->Round = round;
    game->SubRound = 1;
    game->Status = status;
    game->Result = result;
    game->PgnFile = "g" + std::to_string(number) + ".PGN";
    // The index is taken before the push_back below, while the size still equals the position the
    // new game will get. Both players store that index, not the game's number.
    const int32_t index = static_cast<int32_t>(tourney.Games.size());
    tourney.Players[white - 1]->GameIndices.push_back(index);
    tourney.Players[black - 1]->GameIndices.push_back(index);
    tourney.Games.push_back(std::move(game));
  }

  std::string Call(const std::string& word, const std::vector<std::string>& args) {
    Variable result;
    // A false return means that no function took the word with these arguments; the marker keeps
    // this apart from a function that gave an empty text.
    if (!CallBuiltin(result, word, args)) return "NOT HANDLED";
    return result.text;
  }

  Tourney tourney{"Test", Output::Instance(), Settings::Instance()};
};

}  // namespace

TEST_F(TourneyBuiltinsTest, NextGame) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // A bare number is the game to start behind: after 2 comes 4, after 7 nothing, and 3 names no
  // game, so both give -1. Options narrow the search and combine: a white win with Alpha on either
  // side finds game 1, and behind game 1 it finds game 7, which Alpha lost as black. Option names
  // and words may be shortened and written in any case. The option '-all' takes no value, so the 4
  // after it is a starting game.
  const Case cases[] = {
      {{}, "1"},
      {{"0"}, "1"},
      {{"2"}, "4"},
      {{"7"}, "-1"},
      {{"3"}, "-1"},
      {{"-1"}, "-1"},
      {{"'-res'", "'w'", "'-pla'", "'Alpha'"}, "1"},
      {{"'-res'", "'w'", "'-pla'", "'alp'", "1"}, "7"},
      {{"'-res'", "'1/2'"}, "2"},
      {{"'-sta'", "'spooled'"}, "4"},
      {{"'-STA'", "'not'"}, "5"},
      {{"'-whi'", "'gam'"}, "2"},
      {{"'-bla'", "3", "'-ro'", "2"}, "4"},
      {{"'-round'", "3"}, "7"},
      {{"'-pla'", "'nobody'"}, "-1"},
      {{"'-all'", "4"}, "5"},
      {{"'-sta'", "'rea'", "5"}, "7"},
      {{"'-sta'", "'rea'", "6"}, "-1"},
      {{"'-res'", "'both'"}, "-1"},
      {{"'-pla'"}, "1"},  // an option without a value is ignored
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Call("NextGame", c.args), c.expected) << joined;
  }
  tourney.Games.clear();
  EXPECT_EQ(Call("nextgame", {}), "-1");
}

TEST_F(TourneyBuiltinsTest, GamesPlayersAndTourney) {
  // An unknown game or player gives "" for a text and 0 for a number, while a wrong count of
  // arguments leaves the word unhandled. In the opponents list each entry has a result sign seen
  // from the player, the colour, the opponent's number and the game's number. Alpha lost game 7 as
  // black to Beta, hence -B02(7); the undecided game 5 has a blank for its sign.
  const std::pair<std::pair<const char*, std::vector<std::string>>, const char*> cases[] = {
      {{"GameGetRound", {"4"}}, "2"},
      {{"GameGetSub", {"4"}}, "1"},
      {{"GameGetWhite", {"'2'"}}, "3"},
      {{"GameGetBlack", {"2"}}, "1"},
      {{"GameGetStatus", {"4"}}, "\"SPOOLED\""},
      {{"GameGetResult", {"2"}}, "\"DRAW\""},
      {{"GameGetPgnFile", {"5"}}, "g5.PGN"},
      {{"GameGetStatus", {"999"}}, "\"\""},
      {{"GameGetRound", {"999"}}, "0"},
      {{"GameGetNothing", {"1"}}, "NOT HANDLED"},
      {{"GameGetRound", {}}, "NOT HANDLED"},
      {{"PlayerGetName", {"2"}}, "Beta"},
      {{"PlayerGetName", {"'gam'"}}, "Gamma"},
      {{"PlayerGetName", {"9"}}, "\"\""},
      {{"PlayerGetRank", {"9"}}, "0"},
      {{"PlayerGetPoints", {"'Alpha'"}}, "2"},
      {{"PlayerGetRank", {"1"}}, "1"},
      {{"PlayerGetWhiteOptions", {"1"}}, ""},
      {{"PlayerGetOpponents", {"1"}}, "+W02(1) =B03(2)  W03(5) -B02(7) "},
      {{"PlayerGetOpponents", {"3"}}, "=W01(2)  B02(4)  B01(5) "},
      {{"TourneyGetPlayers", {}}, "3"},
      {{"TourneyGetGames", {}}, "5"},
      {{"TourneyGetType", {}}, "SWISS"},
      {{"TourneyGetPonder", {}}, "OFF"},
      {{"TourneyGetPgnFile", {}}, "default.pgn"},
      {{"TourneyGetRounds", {"1"}}, "NOT HANDLED"},
      {{"TourneyGetRoundx", {}}, "NOT HANDLED"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(Call(call.first, call.second), expected) << call.first;
}
