#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Text helpers shared by the console layer, the settings, the tourney model
// and the script language. All work on 8-bit text in std::string.

// Position of the second word: skip to the first space, then skip spaces.
// std::string::npos when no second word exists; 0 for an empty text.
std::size_t NextWord(const std::string& text);

// Whitespace here is blank, tab, line feed and carriage return.
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void Trim(std::string& text);
std::string TrimLeftCopy(const std::string& text);
std::string TrimRightCopy(const std::string& text);
std::string TrimCopy(const std::string& text);

bool EqualNoCase(const std::string& a, const std::string& b);
// Bounded case-insensitive comparison over at most n characters: equal when the
// first n characters agree, or when both texts end at the same place before n.
// With a key of exactly n characters this is "the word begins with the key".
bool EqualNoCaseN(const std::string& a, const std::string& b, std::size_t n);
// Name comparison of the alias list: equal ignoring case over the length of the
// shorter text (limited to n when n >= 1); both texts must be non-empty.
bool EqualNoCaseShorter(const std::string& a, const std::string& b, int n = 0);
// True when text begins with prefix, ignoring case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

// Backslash-escapes quotes and backslashes; writes LF, CR, tab as \n \r \t.
void Escape(std::string& text);
std::string EscapeCopy(const std::string& text);
// Inverse of Escape for the six sequences; other backslashes are kept.
void Unescape(std::string& text);
std::string UnescapeCopy(std::string_view text);
// Text put into HTML: & < > " (and ' when asked) as entities.
std::string HtmlEscaped(std::string_view text, bool apostrophes = false);

// The text in double quotes, escaped first when asked.
std::string Quote(const std::string& text, bool escape);
// Removes one pair of matching outer quotes (double or single) and, when asked,
// resolves the escapes inside; any other text comes back unchanged.
std::string Dequote(const std::string& text, bool unescape);
// Whether text begins and ends with the same quote character (two or more chars).
bool IsQuoted(const std::string& text);

// The script language's number test: the C conversion is non-zero, or the text
// is empty, or it holds only '0' characters and at most one '.'.
bool IsNumber(const std::string& text);
// The C library conversions used by the script language.
double TextToDouble(const std::string& text);
int TextToInt(const std::string& text);
// A number written the way the script language writes numbers ("%g").
std::string FormatNumber(double value);

// True when a quoted stretch opened before position is still open there.
bool IsInsideQuotes(const std::string& text, std::size_t position);
// First quoted stretch (both quotes included); false when none is closed.
bool FindQuoted(const std::string& text, std::size_t& position, std::size_t& length);

}  // namespace text
