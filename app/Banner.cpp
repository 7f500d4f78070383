/*
 * Builds the start-up box as a list of fixed-width lines and prints them in order through the
 * Output singleton, so an Output has to be installed before PrintBanner runs.
 */
#include "app/Banner.h"

#include "platform/Output.h"

using namespace platform;
using namespace text;

namespace app {

namespace {

constexpr size_t kInnerWidth = 38;

std::string BoxLine(const std::string& text) {
  // Cuts long text and pads short text, which keeps the right border in one column. With the
  // three-space indent, 35 characters fit into the 38.
  std::string inner = text.substr(0, kInnerWidth);
  inner.resize(kInnerWidth, ' ');
  return "|" + inner + "|\n";
}

std::string Indented(const std::string& text) { return BoxLine("   " + text); }

}  // namespace

std::vector<std::string> BannerLines() {
  const std::string name = kProductName;
  return {
      "\n " + std::string(kInnerWidth, '_') + "\n",
      BoxLine(""),
      Indented(name),
      Indented(std::string(name.size(), '=')),
      BoxLine(""),
      BoxLine(std::string("   version ") + kVersion),
      Indented(kReleaseDate),
      BoxLine(""),
      Indented("Tourneys between chess engines."),
      Indented("Type help for the commands."),
      BoxLine(""),
      "|" + std::string(kInnerWidth, '_') + "|\n",
  };
}

void PrintBanner() {
  for (const auto& line : BannerLines()) Output::Instance().PrintText(line);
}

}  // namespace app
