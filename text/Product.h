#pragma once

namespace text {

// The program's name and release, shown in the start-up box and written
// into the files it makes.
constexpr const char* kProductName = "Quorvix";
constexpr const char* kVersion = "1.0";
constexpr const char* kReleaseDate = "15.12.2026";

}  // namespace text
