/*
 * Answers a help request from three sources in turn: the hook for user functions, the built-in
 * topics and the list of topics. The hook is a single shared function object that start-up code
 * sets through SetFunctionHelpHook, and ShowHelp works without it. The first source that has an
 * answer ends the search, so a user function hides a built-in topic of the same name.
 */
#include "console/Help.h"

#include "console/HelpTopic.h"
#include "platform/Output.h"

using namespace platform;

namespace console {

namespace {

FunctionHelpHook& FunctionHelp() {
  // As a local static, the hook is constructed on first use, so it can be set or read whatever the
  // order in which other static objects are built. It starts empty, and no lock guards later
  // changes.
  static FunctionHelpHook hook;
  return hook;
}

}  // namespace

// A new hook replaces the one before it, and an empty function switches function help off again.
void SetFunctionHelpHook(FunctionHelpHook hook) { FunctionHelp() = std::move(hook); }

void ShowHelp(const std::string& topic) {
  // The order of the tests matters: calling an empty std::function throws std::bad_function_call,
  // so the hook is tested before it is called. An empty topic names no function and skips the
  // hook. A true result means the hook has already printed its help, so nothing more may follow.
  if (!topic.empty() && FunctionHelp() && FunctionHelp()(topic)) return;
  Output& output = Output::Instance();
  for (const HelpTopic& entry : HelpTopics()) {
    // The first match ends the search, which makes the order of the topics part of the lookup: a
    // topic that an earlier entry also accepts never reaches a later one.
    if (entry.Matches(topic)) {
      // Pages hold literal percent signs, such as "95% interval", so they must not be handed to
      // Print as its format string.
      output.PrintText(entry.Page());
      return;
    }
  }
  // Reached when no entry matches, so an unknown topic gives the list of topics instead of an
  // error.
  output.PrintText(HelpTopicList());
}

}  // namespace console
