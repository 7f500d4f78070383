#pragma once
#include <string>
#include <vector>

#include "text/Product.h"

namespace app {

// The lines of the start-up box, each ending with a line break.
std::vector<std::string> BannerLines();
void PrintBanner();

}  // namespace app
