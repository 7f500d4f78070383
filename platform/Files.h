#pragma once
#include <cstdint>
#include <string>

// File-system calls the program needs, in one place.
namespace Files {

bool Exists(const std::string& path);
bool IsReadable(const std::string& path);
// Length in bytes, or -1 when the file cannot be examined.
int64_t Size(const std::string& path);
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
// Creates the directory and its parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
// The name made absolute against the current directory; the name itself on failure.
std::string AbsolutePath(const std::string& name);
// Directory of the running program file, ending with '/'.
std::string ProgramDirectory();

}  // namespace Files
