// The Run and Stop times and the Schedule's switching of the Runner.
#include "RunningFixture.h"
#include "running/Runner.h"
#include "running/ScheduleTime.h"

using namespace platform;
using namespace running;

namespace {

using ScheduleTime::TimeOfDay;

// Works through the caller's own struct with localtime_r, so two results can be held side by side,
// as the test that compares today with the set time does.
std::tm LocalOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// Each of the three parts is judged alone: its leading digits count and trailing letters are
// dropped, so "7x:3y:09" gives 7, 3 and 9. A part that is missing, not a number or out of range
// becomes 0 without spoiling its neighbours, as in "ab:-5:10", which keeps the 10.
TEST(ScheduleTimeTest, TimeOfDayPartsAreReadLeadingAndReplacedWhenOutOfRange) {
  struct Case {
    const char* text;
    int hour, minute, second;
  } cases[] = {{"23:59", 23, 59, 0},  {"25:70:99", 0, 0, 0},  {"8", 8, 0, 0},
               {"7x:3y:09", 7, 3, 9}, {"ab:-5:10", 0, 0, 10}, {"", 0, 0, 0}};
  for (const auto& c : cases) {
    const TimeOfDay time = ScheduleTime::ParseTimeOfDay(c.text);
    EXPECT_EQ(time.hour, c.hour) << c.text;
    EXPECT_EQ(time.minute, c.minute) << c.text;
    EXPECT_EQ(time.second, c.second) << c.text;
  }
}

TEST(ScheduleTimeTest, DatesAreCorrectedAndNormalised) {
  ScheduleTime::Date date;
  // February 2004 has 29 days, so the 31st runs two days over and lands on 2 March. In the tm
  // fields March is month 2 and 2004 is year 104.
  ASSERT_TRUE(ScheduleTime::ParseDate("31.02.2004", date));
  const std::tm march = LocalOf(ScheduleTime::LocalCalendarTime(date, {12, 0, 0}));
  EXPECT_EQ(march.tm_mday, 2);
  EXPECT_EQ(march.tm_mon, 2);
  EXPECT_EQ(march.tm_year, 104);
  EXPECT_EQ(march.tm_hour, 12);

  // Parts out of range are replaced and the parse still succeeds: day 0 and month 13 become 1,
  // year 1999 becomes 2010. Only the date with a part missing is refused.
  ASSERT_TRUE(ScheduleTime::ParseDate("0.13.1999", date));
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.year, 2010);
  EXPECT_FALSE(ScheduleTime::ParseDate("12.05", date));
}

TEST(ScheduleTimeTest, ArgumentsGiveTodayOrTheDateAndAscTimeForm) {
  const std::time_t now = std::time(nullptr);
  std::time_t when = 0;
  ASSERT_TRUE(ScheduleTime::FromArguments({"10:20:30"}, now, when, Output::Instance()));
  const std::tm today = LocalOf(now);
  const std::tm set = LocalOf(when);
  EXPECT_EQ(set.tm_mday, today.tm_mday);
  EXPECT_EQ(set.tm_hour, 10);
  EXPECT_EQ(set.tm_min, 20);
  EXPECT_EQ(set.tm_sec, 30);

  ASSERT_TRUE(ScheduleTime::FromArguments({"14.12.2003", "17:30"}, now, when, Output::Instance()));
  EXPECT_EQ(ScheduleTime::AscTime(when), "Sun Dec 14 17:30:00 2003\n");
  ASSERT_TRUE(ScheduleTime::FromArguments({"5.1.2004", "9:05:07"}, now, when, Output::Instance()));
  // AscTime pads a one-digit day with a space, hence the two blanks before the 5, while the hour
  // is padded with a zero.
  EXPECT_EQ(ScheduleTime::AscTime(when), "Mon Jan  5 09:05:07 2004\n");
  EXPECT_FALSE(ScheduleTime::FromArguments({"5.1", "9:00"}, now, when, Output::Instance()));
}

class ScheduleTest : public RunningFixture {};

TEST_F(ScheduleTest, TimesFireOnceAndAreAnnounced) {
  Runner& runner = *runner_;
  runner.Stop();  // the clock is turned by hand here
  Schedule& schedule = runner.GetSchedule();
  ScheduleTime::Date date;
  ScheduleTime::ParseDate("14.12.2003", date);
  const std::time_t start = ScheduleTime::LocalCalendarTime(date, {17, 30, 0});

  schedule.SetStartTime(start);
  schedule.SetStopTime(start + 60);
  EXPECT_NE(Messages().find("Start time set to Sun Dec 14 17:30:00 2003\n"), std::string::npos);
  EXPECT_NE(Messages().find("Stop time set to Sun Dec 14 17:31:00 2003\n"), std::string::npos);

  schedule.CheckTimes(start - 1);
  EXPECT_FALSE(runner.IsRunning());
  // One call acts on at most one due time. At start + 100 the stop time, start + 60, has passed
  // too, but it waits for the next call, so the Runner is seen running in between. A time that has
  // fired goes back to 0, which stands for no time set.
  schedule.CheckTimes(start + 100);  // both have come: the start fires first
  EXPECT_TRUE(runner.IsRunning());
  EXPECT_EQ(schedule.StartTime(), 0);
  schedule.CheckTimes(start + 100);
  EXPECT_FALSE(runner.IsRunning());
  EXPECT_EQ(schedule.StopTime(), 0);
  EXPECT_NE(Messages().find("\n***************\nRunner started.\n***************\n> "), std::string::npos);
  EXPECT_NE(Messages().find("\n***************\nRunner stopped.\n***************\n> "), std::string::npos);

  const std::string before = Messages();
  schedule.SetStartTime(0);
  EXPECT_EQ(Messages(), before) << "clearing a time says nothing";
}

TEST_F(ScheduleTest, StopEndsBothThreadsPromptly) {
  Runner& runner = *runner_;
  const auto begin = std::chrono::steady_clock::now();
  // The second call must return as well, with the threads already ended; the one-second limit
  // covers both calls together.
  runner.Stop();
  runner.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
}

}  // namespace
