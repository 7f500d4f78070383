#include "script/Events.h"
#include "script/ScriptHooks.h"
#include "script/SymbolTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script;

namespace {

// Records the events handed to the input, with their wake flags.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SymbolTable::SetCurrent(&table);
    ScriptHooks::SetEventSink(
        [this](const std::string& name, bool wake) { events.push_back(name + (wake ? " wake" : " queue")); });
  }
  void TearDown() override {
    ScriptHooks::SetEventSink(nullptr);
    SymbolTable::SetCurrent(nullptr);
  }

  SymbolTable table;
  std::vector<std::string> events;
};

}  // namespace

// The variables are set before the event reaches the input; only a spooled
// game leaves an idle reader asleep.
TEST_F(EventsTest, VariablesFirstThenTheEventWithItsWakeFlag) {
  ScriptHooks::SetEventSink([this](const std::string& name, bool wake) {
    events.push_back(name + (wake ? " wake" : " queue") + " " + table.GetAsString("$GameEResult"));
  });
  RaiseGameEndEvent("A", "B", 2, 1, 7, 1, 2, "1-0", "mate");
  RaiseSpoolGameEvent(9);
  RaiseRoundBeginEvent(3);
  EXPECT_EQ(events, (std::vector<std::string>{"EventGameEnd wake 1-0", "EventSpoolGame queue 1-0",
                                              "EventRoundBegin wake 1-0"}));
  double number = 0;
  ASSERT_TRUE(table.GetNumber("$GameENumber", number));
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(table.GetNumber("$SpoolGNumber", number));
  EXPECT_EQ(number, 9);
}

TEST_F(EventsTest, WithoutAnInputEventsAreDropped) {
  ScriptHooks::SetEventSink(nullptr);
  RaiseSprtEndEvent("H1", 2.97, 120);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(table.GetAsString("$SprtResult"), "H1");
}
