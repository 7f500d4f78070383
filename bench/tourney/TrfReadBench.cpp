// Cost of reading a TRF file of two players who met in every round. It
// should grow with the size of the file (the rounds), not faster.
#include <benchmark/benchmark.h>
#include "platform/Output.h"
#include "platform/StdoutCapture.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"
#include "tourney/TrfFile.h"

#include <cstdio>
#include <string>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

// Player `number` of two, white in the odd rounds when he is the first.
std::string PlayerLine(int number, int rounds) {
  char head[128];
  std::snprintf(head, sizeof head, "001 %4d      %-33s %4s %3s %11s %10s %4s %4d", number,
                number == 1 ? "First" : "Second", "2400", "", "", "", "", number);
  std::string line = head;
  for (int round = 1; round <= rounds; ++round) {
    const bool white = (round % 2 == 1) == (number == 1);
    char block[16];
    std::snprintf(block, sizeof block, "  %4d %c %c", 3 - number, white ? 'w' : 'b', white ? '1' : '0');
    line += block;
  }
  return line + "\n";
}

void BM_TrfRead(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  const std::string text =
      "012 Long match\n" + PlayerLine(1, rounds) + PlayerLine(2, rounds) + "XXR " + std::to_string(rounds) + "\n";
  // Reading prints a line per game; keep it off the figures.
  StdoutCapture quiet;
  quiet.Begin("/dev/null");
  for (auto _ : state) {
    Tourney tourney("Bench", Output::Instance(), Settings::Instance());
    std::string error;
    benchmark::DoNotOptimize(TrfFile::Read(text, tourney, nullptr, error));
  }
  quiet.End();
  state.SetComplexityN(rounds);
  state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(BM_TrfRead)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
