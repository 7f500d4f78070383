// Runs a fuzz target over saved inputs without the fuzzing engine, so that
// every build (the sanitizer builds too) replays the corpora: each argument
// is an input file or a directory of them. Prints how many inputs ran.
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(const std::vector<std::string>& args) {
  std::vector<std::filesystem::path> inputs;
  for (const std::string& arg : args) {
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(arg);
    }
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> inputs = Inputs({argv + 1, argv + argc});
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s INPUT-FILE-OR-DIRECTORY...\n", argv[0]);
    return 2;
  }
  // What the targets print is not of interest; a crash report goes to stderr.
  std::fflush(stdout);
  const int quiet = open("/dev/null", O_WRONLY);
  const int savedStdout = dup(STDOUT_FILENO);
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", path.c_str());  // names the input if it crashes
    dup2(quiet, STDOUT_FILENO);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
  }
  std::printf("%zu inputs ran without a fault\n", inputs.size());
  return 0;
}
