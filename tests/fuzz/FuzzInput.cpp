/*
 * Turns the fuzzer's raw bytes into what the parsers under test accept: a list of lines in memory,
 * or one file per process that each call overwrites.
 */
#include "FuzzInput.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>

namespace fuzz {

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  // A final '\n' adds no empty line: "a\n\nb\n" gives "a", "" and "b", and empty input gives no
  // lines.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

namespace {

// The scratch file, removed when the process ends.
struct ScratchFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("quorvix-fuzz-" + std::to_string(getpid()) + ".txt")).string();
  ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

const std::string& AsFile(const uint8_t* data, size_t size) {
  // Built on the first call and kept until exit, so the returned reference stays valid between
  // calls.
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  return path;
}

}  // namespace fuzz
