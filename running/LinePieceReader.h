#pragma once

#include <cstdio>
#include <string>

// Reads a file line by line in pieces of at most a fixed number of
// characters; each piece counts as a line. Bytes are taken as they are, so a
// NUL in a damaged file neither cuts a piece short nor stops the reading.
class LinePieceReader {
public:
  static constexpr size_t kPieceLength = 254;

  explicit LinePieceReader(std::FILE* file) : file_(file) {}

  // The next piece, with its line break when the line ends within it. False
  // at the end of the file.
  bool Next(std::string& piece);

  // A piece is complete when it ends its line or fills a whole piece.
  static bool IsComplete(const std::string& piece) {
    return piece.size() == kPieceLength || (!piece.empty() && piece.back() == '\n');
  }

private:
  std::FILE* file_;
};
