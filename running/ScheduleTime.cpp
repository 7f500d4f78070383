/*
 * Turns the words of a time argument into a time_t and writes a time_t back as text. Parsing
 * splits at a separator, reads the leading digits of each part and replaces values out of range,
 * so the one input refused is a date with fewer than three parts. A single word is a time on the
 * day of now; with two, the first is the date. Both ways end in LocalCalendarTime, where mktime
 * applies the local time zone.
 */
#include "running/ScheduleTime.h"

#include <cctype>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Output.h"

using namespace platform;

namespace running {

namespace ScheduleTime {

namespace {

// Empty parts are kept, so there is at least one: "12::5" gives "12", "" and "5", and empty text
// gives one empty string.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// A leading decimal integer; text that does not start with a digit is 0.
int LeadingNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value peaks at 100000000 * 10 + 9 = 1000000009, which still fits
    // a 32-bit int.
    if (value > 100000000) break;
  }
  return static_cast<int>(value);
}

int PartOr0(const std::vector<std::string>& parts, size_t index) {
  return index < parts.size() ? LeadingNumber(parts[index]) : 0;
}

}  // namespace

TimeOfDay ParseTimeOfDay(const std::string& text) {
  const auto parts = SplitAt(text, ':');
  // "7:75" becomes 07:00:00: the minute is out of range and the second is missing.
  TimeOfDay time{PartOr0(parts, 0), PartOr0(parts, 1), PartOr0(parts, 2)};
  if (time.hour > 23) time.hour = 0;
  if (time.minute > 59) time.minute = 0;
  if (time.second > 59) time.second = 0;
  return time;
}

bool ParseDate(const std::string& text, Date& date) {
  const auto parts = SplitAt(text, '.');
  // date is left untouched on this path. A two-digit year is not expanded: "24" is below 2002 and
  // becomes 2010.
  if (parts.size() < 3) return false;
  date.day = LeadingNumber(parts[0]);
  date.month = LeadingNumber(parts[1]);
  date.year = LeadingNumber(parts[2]);
  if (date.day < 1 || date.day > 31) date.day = 1;
  if (date.month < 1 || date.month > 12) date.month = 1;
  if (date.year < 2002) date.year = 2010;
  return true;
}

std::time_t LocalCalendarTime(const Date& date, const TimeOfDay& time) {
  std::tm fields{};
  fields.tm_mday = date.day;
  // std::tm counts months from 0 and years from 1900.
  fields.tm_mon = date.month - 1;
  fields.tm_year = date.year - 1900;
  fields.tm_hour = time.hour;
  fields.tm_min = time.minute;
  fields.tm_sec = time.second;
  // -1 lets mktime find out whether daylight saving time holds on that date; 0 would declare
  // standard time and move summer times by an hour.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

std::time_t TodayAt(const TimeOfDay& time, std::time_t now) {
  const std::tm today = Clock::LocalTime(now);
  return LocalCalendarTime({today.tm_mday, today.tm_mon + 1, today.tm_year + 1900}, time);
}

bool FromArguments(const std::vector<std::string>& args, std::time_t now, std::time_t& result, Output& output) {
  // args must hold at least one word; words after the second are ignored.
  if (args.size() == 1) {
    result = TodayAt(ParseTimeOfDay(args[0]), now);
    return true;
  }
  Date date;
  if (!ParseDate(args[0], date)) {
    output.Print("Date '%s' is not of the form dd.mm.yyyy.\n", args[0].c_str());
    return false;
  }
  result = LocalCalendarTime(date, ParseTimeOfDay(args[1]));
  return true;
}

std::string AscTime(std::time_t t) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm local = Clock::LocalTime(t);
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[local.tm_wday % 7],
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                1900 + local.tm_year);
  return text;
}

}  // namespace ScheduleTime

}  // namespace running
