// The bounded line reader: a long line comes in parts of the bound, and
// only its first part starts a line.
#include "platform/LineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Piece {
  std::string text;
  bool startsLine;
  bool complete;
  bool operator==(const Piece&) const = default;
};

std::vector<Piece> ReadAll(const std::string& content, size_t bound) {
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  LineReader reader(file, true, bound);
  std::vector<Piece> pieces;
  for (LineReader::Part part; reader.Next(part);) pieces.push_back({part.text, part.startsLine, part.IsComplete()});
  std::fclose(file);
  return pieces;
}

TEST(LineReaderTest, LongLinesComeInPartsOfTheBoundAndKeepTheirBytes) {
  const std::string withNul("ab\0c\n", 5);
  EXPECT_EQ(
      ReadAll("abcdefg\nhi\nxyz", 4),
      (std::vector<Piece>{{"abcd", true, true}, {"efg\n", false, true}, {"hi\n", true, true}, {"xyz", true, false}}));
  EXPECT_EQ(ReadAll(withNul, 8), (std::vector<Piece>{{withNul, true, true}}));
  EXPECT_TRUE(ReadAll("", 4).empty());
}

}  // namespace
