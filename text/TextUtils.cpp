/*
 * Trims, compares, escapes, quotes and converts 8-bit text. Trimming and escaping come both in
 * place and as a copy, and one form is built on the other, so a change to the rules is made in one
 * spot. The comparisons that ignore case fold single bytes through Lower. Results depend on the
 * arguments and, for the C library conversions, on the locale.
 */
#include "text/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace text {

namespace {

// Narrower than std::isspace: vertical tab and form feed are not trimmed.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which bytes above 0x7F can be. Only single bytes are folded, so a multi-byte UTF-8
// letter does not match its other case.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Only blanks separate words here, not tabs. "ab  cd" gives 4, "ab " gives npos, and a text with a
// leading blank, such as " ab", gives 1, the start of its first word.
std::size_t NextWord(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::string::npos;
  std::size_t next = text.find_first_not_of(' ', blank);
  return next;
}

void TrimLeft(std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhite(text[i])) ++i;
  text.erase(0, i);
}

void TrimRight(std::string& text) {
  std::size_t n = text.size();
  while (n > 0 && IsWhite(text[n - 1])) --n;
  text.resize(n);
}

void Trim(std::string& text) {
  // Cutting the right end first leaves fewer characters for the erase at the front to move.
  TrimRight(text);
  TrimLeft(text);
}

std::string TrimLeftCopy(const std::string& text) {
  std::string copy = text;
  TrimLeft(copy);
  return copy;
}

std::string TrimRightCopy(const std::string& text) {
  std::string copy = text;
  TrimRight(copy);
  return copy;
}

std::string TrimCopy(const std::string& text) {
  std::string copy = text;
  Trim(copy);
  return copy;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool EqualNoCaseN(const std::string& a, const std::string& b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // A text that has ended supplies a zero character, so "ab" and "abc" agree for n = 2 but
    // differ for n = 3.
    char ca = i < a.size() ? a[i] : '\0';
    char cb = i < b.size() ? b[i] : '\0';
    if (Lower(ca) != Lower(cb)) return false;
    // Both texts end here, since the comparison above has already passed.
    if (ca == '\0') return true;
  }
  return true;
}

// Either text may be the abbreviation: "he" equals "Help", and with n = 1 so does "hat". The order
// of the names therefore matters to a caller that takes the first match.
bool EqualNoCaseShorter(const std::string& a, const std::string& b, int n) {
  if (a.empty() || b.empty()) return false;
  std::size_t length = std::min(a.size(), b.size());
  // The cast comes after the test for n >= 1, as a negative n would turn into a huge length.
  if (n >= 1) length = std::min(length, static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < length; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// An empty prefix matches any text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

std::string EscapeCopy(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void Escape(std::string& text) { text = EscapeCopy(text); }

namespace {

// What a backslash and `next` stand for; 0 when they are no escape.
char EscapedCharacter(char next) {
  switch (next) {
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '\\':
      return '\\';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      // Zero can mark "no escape" because none of the six sequences stands for a zero byte.
      return '\0';
  }
}

}  // namespace

// Goes through the text once and never reads its own output again. Two backslashes followed by n
// therefore give one backslash and the letter n, not a line feed.
std::string UnescapeCopy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (;;) {
    const size_t at = text.find('\\', from);
    // A backslash at the very end has nothing to escape and is kept with the remaining text.
    if (at == std::string_view::npos || at + 1 >= text.size()) {
      out.append(text.substr(from));
      return out;
    }
    out.append(text.substr(from, at - from));
    const char replacement = EscapedCharacter(text[at + 1]);
    out += replacement != '\0' ? replacement : '\\';
    // After an unknown sequence only the backslash is used up, so the character behind it is
    // copied with the next stretch.
    from = replacement != '\0' ? at + 2 : at + 1;
  }
}

void Unescape(std::string& text) { text = UnescapeCopy(text); }

// Text that already holds entities is escaped once more, so &lt; becomes &amp;lt;. Call it once,
// on raw text.
std::string HtmlEscaped(std::string_view text, bool apostrophes) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        // Needed when the result goes into an attribute written in single quotes.
        escaped += apostrophes ? "&#39;" : "'";
        break;
      default:
        escaped += c;
        break;
    }
  }
  return escaped;
}

std::string Quote(const std::string& text, bool escape) { return "\"" + (escape ? EscapeCopy(text) : text) + "\""; }

bool IsQuoted(const std::string& text) {
  // The length test keeps a lone quote character from counting as its own partner.
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

std::string Dequote(const std::string& text, bool unescape) {
  if (!IsQuoted(text)) return text;
  // The view points into the caller's text, so it must not outlive this call; both results below
  // are copies.
  const std::string_view inside = std::string_view(text).substr(1, text.size() - 2);
  return unescape ? UnescapeCopy(inside) : std::string(inside);
}

double TextToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Reads leading digits and ignores what follows: "12ab" gives 12, and a text without a number
// gives 0. Where long is wider than int, the two tests hold the value at the int limits instead of
// letting the cast change it.
int TextToInt(const std::string& text) {
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string FormatNumber(double value) {
  char buffer[64];
  // %g keeps six significant digits, so 1234567 becomes 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return true;
  // Any non-zero start is enough, so "12ab" passes. A zero result is ambiguous, as "abc" converts
  // to 0 too, so the loop below checks the characters: "0.00" passes, "-0" does not.
  if (TextToDouble(text) != 0.0) return true;
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (c != '0') {
      return false;
    }
  }
  return true;
}

bool IsInsideQuotes(const std::string& text, std::size_t position) {
  // The quote that opened the current stretch, or zero outside one. Only the same quote closes it,
  // so the apostrophe in "it's" is plain text, and a closing quote right after a backslash is
  // passed over.
  char open = '\0';
  std::size_t end = std::min(position, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    char c = text[i];
    if (open == '\0') {
      if (c == '"' || c == '\'') open = c;
    } else if (c == open && !(i > 0 && text[i - 1] == '\\')) {
      open = '\0';
    }
  }
  return open != '\0';
}

// For say "hi" it sets position 4 and length 4. Backslashes give no protection here, unlike in
// IsInsideQuotes, and the two outputs are left untouched when the result is false.
bool FindQuoted(const std::string& text, std::size_t& position, std::size_t& length) {
  std::size_t start = text.find_first_of("\"'");
  if (start == std::string::npos) return false;
  std::size_t end = text.find(text[start], start + 1);
  if (end == std::string::npos) return false;
  position = start;
  length = end - start + 1;
  return true;
}

}  // namespace text
