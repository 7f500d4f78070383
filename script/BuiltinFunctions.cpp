/*
 * Dispatches a script's function call by name and argument count to a handler that fills a
 * Variable. Text arguments may still carry their quotes, so handlers strip them with D, and string
 * results are quoted again on the way out. CallBuiltin tries the find family, strequ, the
 * functions behind ScriptHooks and then the rest, and returns false when none takes the call. The
 * Format functions check a script's format before it reaches snprintf, because a conversion that
 * does not match the one argument passed would be undefined behaviour.
 */
#include "script/BuiltinFunctions.h"

#include <cmath>
#include <cstdio>

#include "script/ScriptHooks.h"
#include "text/TextUtils.h"

using namespace text;

namespace script {

namespace {

// Longer results are cut to 1023 characters, as snprintf keeps the last byte for the terminator.
constexpr std::size_t kFormatBufferSize = 1024;
// The limit for width and for precision: 1000 passes, 1001 makes the whole format invalid.
constexpr int kMaxFieldWidth = 1000;

const std::string kEmptyString = "\"\"";

std::string D(const std::string& text) { return Dequote(text, true); }
int N(const std::string& text) { return TextToInt(text); }
double F(const std::string& text) { return TextToDouble(text); }

void Number(Variable& result, double value) { result.SetNumber(value); }
void Quoted(Variable& result, const std::string& text) { result.SetString(Quote(text, true)); }

bool Is(const std::string& word, const char* name) { return EqualNoCase(word, name); }

// ---- strings ----

bool CallFind(Variable& result, const std::string& word, const std::vector<std::string>& args) {
  enum class Search { Find, FirstOf, FirstNotOf, LastOf, LastNotOf } kind;
  if (Is(word, "find"))
    kind = Search::Find;
  else if (Is(word, "find_fo"))
    kind = Search::FirstOf;
  else if (Is(word, "find_fno"))
    kind = Search::FirstNotOf;
  else if (Is(word, "find_lo"))
    kind = Search::LastOf;
  else if (Is(word, "find_lno"))
    kind = Search::LastNotOf;
  else
    return false;
  // More than three arguments leave the call unhandled, while fewer than two count as not found
  // and give -1.
  if (args.size() > 3) return false;
  if (args.size() < 2) {
    Number(result, -1);
    return true;
  }
  const std::string s = D(args[0]);
  const std::string t = D(args[1]);
  const bool backward = kind == Search::LastOf || kind == Search::LastNotOf;
  // Without a start the backward searches begin at the end of the text.
  long start = args.size() == 3 ? N(D(args[2])) : (backward ? static_cast<long>(s.size()) : 0);
  // A negative start has to be caught before the cast below, which would turn it into a huge
  // position.
  if (start < 0) {
    Number(result, -1);
    return true;
  }
  const std::size_t from = static_cast<std::size_t>(start);
  std::size_t found = std::string::npos;
  switch (kind) {
    case Search::Find:
      found = s.find(t, from);
      break;
    case Search::FirstOf:
      found = s.find_first_of(t, from);
      break;
    case Search::FirstNotOf:
      found = s.find_first_not_of(t, from);
      break;
    case Search::LastOf:
      found = s.find_last_of(t, from);
      break;
    case Search::LastNotOf:
      found = s.find_last_not_of(t, from);
      break;
  }
  Number(result, found == std::string::npos ? -1.0 : static_cast<double>(found));
  return true;
}

bool CallStrequ(Variable& result, const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) return false;
  std::string a = D(args[0]);
  std::string b = D(args[1]);
  int n = args.size() == 3 ? N(D(args[2])) : 0;
  // A third argument above 0 limits the comparison to the first n characters; 0 or less compares
  // the whole texts.
  if (n > 0) {
    a = a.substr(0, std::min<std::size_t>(a.size(), n));
    b = b.substr(0, std::min<std::size_t>(b.size(), n));
  }
  // 2 for identical texts, 1 when they differ only in case, 0 otherwise: Abc against abd with n =
  // 2 compares Ab with ab and gives 1.
  Number(result, a == b ? 2 : EqualNoCase(a, b) ? 1 : 0);
  return true;
}

bool CallOneArgument(Variable& result, const std::string& word, const std::string& arg) {
  if (Is(word, "str") || Is(word, "quote")) {
    Quoted(result, arg);
    result.number = F(arg);
  } else if (Is(word, "num")) {
    Number(result, F(D(arg)));
  } else if (Is(word, "len")) {
    Number(result, static_cast<double>(D(arg).size()));
  } else if (Is(word, "trim")) {
    Quoted(result, TrimCopy(D(arg)));
  } else if (Is(word, "trim_left")) {
    Quoted(result, TrimLeftCopy(D(arg)));
  } else if (Is(word, "trim_right")) {
    Quoted(result, TrimRightCopy(D(arg)));
  } else if (Is(word, "dequote")) {
    Quoted(result, D(D(arg)));
  } else {
    return false;
  }
  return true;
}

bool CallSubstr(Variable& result, const std::vector<std::string>& args) {
  const std::string v = D(args[0]);
  const int start = N(args[1]);
  const int count = N(args[2]);
  if (start < 0 || static_cast<std::size_t>(start) >= v.size()) {
    result.SetString(kEmptyString);
    result.number = 0;
    return true;
  }
  std::size_t length = std::string::npos;
  // The rest of the text is returned when count is negative or reaches past the end: for abcdef,
  // start 4 and count 5 give ef.
  if (count >= 0 && static_cast<std::size_t>(start) + count <= v.size()) length = count;
  Quoted(result, v.substr(start, length));
  return true;
}

// ---- formats ----

// Checks one conversion at format[i] == '%'; on success i is past it and
// conversion holds its letter.
bool ReadConversion(const std::string& format, std::size_t& i, char& conversion) {
  ++i;
  while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
  auto readNumber = [&]() {
    int value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i] - '0');
      // Checked after each digit, so value is at most 10009 here and a long run of digits cannot
      // overflow the int.
      if (value > kMaxFieldWidth) return false;
      ++i;
    }
    return true;
  };
  if (!readNumber()) return false;
  if (i < format.size() && format[i] == '.') {
    ++i;
    if (!readNumber()) return false;
  }
  if (i >= format.size()) return false;
  // Whatever comes next is taken as the conversion letter, so a * or a length modifier such as l
  // lands here and fails the caller's test against allowed.
  conversion = format[i++];
  return true;
}

// Walks the format and counts its conversions: for numbers %5.2f%% has one and passes, %f %f has
// two and fails, and so does plain text with none.
bool HasOneConversion(const std::string& format, const std::string& allowed) {
  int conversions = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    char conversion = '\0';
    if (!ReadConversion(format, i, conversion)) return false;
    if (allowed.find(conversion) == std::string::npos) return false;
    ++conversions;
  }
  return conversions == 1;
}

}  // namespace

bool FormatScriptText(const std::string& format, const std::string& text, std::string& out) {
  if (!HasOneConversion(format, "s")) return false;
  char buffer[kFormatBufferSize];
  int written = std::snprintf(buffer, sizeof buffer, format.c_str(), text.c_str());
  if (written < 0) return false;
  out = buffer;
  return true;
}

bool FormatScriptNumber(const std::string& format, double number, std::string& out) {
  if (!HasOneConversion(format, "fFeEgGaA")) return false;
  char buffer[kFormatBufferSize];
  int written = std::snprintf(buffer, sizeof buffer, format.c_str(), number);
  if (written < 0) return false;
  out = buffer;
  return true;
}

namespace {

bool CallFormat(Variable& result, const std::string& word, const std::vector<std::string>& args) {
  const std::string format = D(args[0]);
  std::string out;
  if (Is(word, "strf")) {
    // A rejected format formats nothing: the text comes back unchanged.
    const std::string text = D(args[1]);
    if (!FormatScriptText(format, text, out)) out = text;
    Quoted(result, out);
    result.number = F(out);
    return true;
  }
  const double number = F(D(args[1]));
  // A rejected format gives the number in its ordinary form.
  if (!FormatScriptNumber(format, number, out)) out = FormatNumber(number);
  // The members are set directly so that the text keeps the script's format, such as 2.50 for 2.5
  // with %.2f.
  result.text = out;
  result.number = number;
  result.isNumber = true;
  return true;
}

}  // namespace

bool CallBuiltin(Variable& result, const std::string& word, const std::vector<std::string>& args) {
  result = Variable();
  if (CallFind(result, word, args)) return true;
  if (Is(word, "strequ")) return CallStrequ(result, args);
  // The hook is asked before the functions below, so a name it handles wins over the same name
  // there.
  if (ScriptHooks::CallOtherBuiltin(result, word, args)) return true;
  if (args.size() == 1 && CallOneArgument(result, word, args[0])) return true;
  if (args.size() == 2 && (Is(word, "strf") || Is(word, "numf"))) return CallFormat(result, word, args);
  if (args.size() == 3 && Is(word, "substr")) return CallSubstr(result, args);
  return false;
}

}  // namespace script
