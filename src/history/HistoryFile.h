// Reading and appending the "History" file. Only a regular file is used: anything else named History
// (a folder, a pipe, a device) counts as a file that cannot be opened.
#pragma once

#include <string>
#include <string_view>

// The whole file in one read (see ReadHistoryText); false when it cannot be opened.
bool ReadHistoryFile(const char* path, std::string& text);

// Reads `fd` to its end; `expected` is its size as far as known. After a read error part-way,
// `text` holds the records read whole before it.
void ReadHistoryText(int fd, std::size_t expected, std::string& text);

// Opens (creating it if missing), appends the lines and closes. Either all of them reach the file
// or the file keeps its old size, and a last line left without a line end gets one first, so the
// file stays one record per line. Empty when the lines are in the file; else the system's reason.
std::string AppendHistoryLines(const char* path, std::string_view lines);
