#pragma once
#include <string>
#include <vector>

constexpr const char* kProductName = "Quorvix";
constexpr const char* kVersion = "1.0";
constexpr const char* kReleaseDate = "15.12.2026";

// The lines of the start-up box, each ending with a line break.
std::vector<std::string> BannerLines();
void PrintBanner();
