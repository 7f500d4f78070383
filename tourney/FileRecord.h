#pragma once

#include <cstdio>
#include <string>

// Line-wise text file access shared by the records that live in the tourney
// file (players, games, the tourney itself). Reading drops a '\r' before the
// line break, so files written on Windows read the same; lines of any length
// are read whole.
class FileRecord {
public:
  FileRecord() = default;
  // A copied record never shares the open file of its source.
  FileRecord(const FileRecord&) {}
  FileRecord& operator=(const FileRecord&) { return *this; }
  virtual ~FileRecord();

  bool OpenWrite(const std::string& path);
  bool OpenRead(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Closes the file; false when a write error happened while it was open.
  bool Close();

  void WriteLine(const std::string& text);
  void WriteInt(long long value);
  void WriteBool(bool value);
  // The text as a quoted literal with backslash escapes.
  void WriteText(const std::string& text);

  // Each Read* consumes one line and returns false when the file had no more
  // lines. ReadInt leaves value unchanged when the line holds no leading
  // decimal number (and still returns true).
  bool ReadLine(std::string& line);
  bool ReadInt(int& value);
  bool ReadInt(unsigned& value);
  bool ReadInt(long long& value);
  bool ReadBool(bool& value);
  bool ReadText(std::string& text);

  // True when a line could be parsed as a decimal integer at its start.
  static bool ParseLeadingInt(const std::string& line, long long& value);

private:
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
};
