#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace running {

// The times of the Run and Stop commands: "hh:mm:ss" today, or
// "dd.mm.yyyy" and "hh:mm:ss".
namespace ScheduleTime {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct Date {
  int day = 1;
  int month = 1;
  int year = 2010;
};

// Missing parts are 0; out-of-range parts become 0.
TimeOfDay ParseTimeOfDay(const std::string& text);
// False when the text has fewer than three parts. Out-of-range parts are
// replaced (day 1, month 1, year 2010 for a year before 2002).
bool ParseDate(const std::string& text, Date& date);

// The local calendar time of that date and time (mktime normalises days
// beyond the month's end).
std::time_t LocalCalendarTime(const Date& date, const TimeOfDay& time);
std::time_t TodayAt(const TimeOfDay& time, std::time_t now);

// The time the one or two arguments of Run or Stop name. False, after
// printing why, when the date cannot be read.
bool FromArguments(const std::vector<std::string>& args, std::time_t now, std::time_t& result,
                   platform::Output& output);

// The C library's asctime form of the local time t ("Sun Dec 14 17:30:00 2003\n").
std::string AscTime(std::time_t t);

}  // namespace ScheduleTime

}  // namespace running
