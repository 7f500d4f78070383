// The end of a match by its SPRT: the reading the program gives decides
// whether the Runner is switched off and what is said.
#include "RunningFixture.h"
#include "running/SprtStop.h"
#include "tests/unit/support/TextCount.h"

using namespace tourney;
using namespace running;

namespace {

struct StopCase {
  const char* name;
  bool active;
  SprtReading::Verdict verdict;
  bool stops;
  const char* said;  // empty: nothing is said
};

class SprtStopTest : public RunningFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SprtStopTest, StopsTheRunnerOnlyOnceABoundIsCrossed) {
  const StopCase& c = GetParam();
  context_.readSprt = [&c](const Tourney&) {
    SprtReading reading;
    reading.active = c.active;
    reading.line = "SPRT A - B";
    reading.verdict = c.verdict;
    reading.llr = 3.1;
    reading.lower = -2.94;
    reading.upper = 2.94;
    return reading;
  };
  runner_->SwitchOn();
  SprtStop::AfterResult(*tourney_, *runner_, context_);
  EXPECT_EQ(runner_->IsRunning(), !c.stops);
  const std::string said = "SPRT A - B\nSPRT: ";
  if (*c.said == '\0') {
    EXPECT_EQ(CountOf(Messages(), said), 0u) << Messages();
  } else {
    EXPECT_EQ(CountOf(Messages(), said + c.said), 1u) << Messages();
  }
  // Said once: a later result while the Runner is off says nothing more.
  SprtStop::AfterResult(*tourney_, *runner_, context_);
  EXPECT_LE(CountOf(Messages(), said), 1u);
}

INSTANTIATE_TEST_SUITE_P(Readings, SprtStopTest,
                         ::testing::Values(StopCase{"GoesOn", true, SprtReading::Verdict::Continue, false, ""},
                                           StopCase{"H1", true, SprtReading::Verdict::AcceptH1, true,
                                                    "H1 accepted, the LLR 3.10 reached the upper bound 2.94."},
                                           StopCase{"H0", true, SprtReading::Verdict::AcceptH0, true,
                                                    "H0 accepted, the LLR 3.10 reached the lower bound -2.94."},
                                           StopCase{"NoSprtRuns", false, SprtReading::Verdict::AcceptH1, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
