#pragma once

// The program's name and version, as the start-up box and the tables show them.
constexpr const char* kProductName = "Quorvix";
constexpr const char* kVersion = "1.0";
