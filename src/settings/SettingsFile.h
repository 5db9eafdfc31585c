// Reading and replacing a small text file for the settings store.
#pragma once

#include <filesystem>
#include <string>

enum class FileRead { Read, Missing, Failed };

// The whole file, when it is a regular file of a sane size; the reason on failure.
FileRead ReadSmallFile(const std::filesystem::path& path, std::string& text, std::wstring& why);
// Replaces the file whole: a temporary file beside it, flushed to disk, renamed over it, so that a
// crash leaves the old file or the new one, never half of one. Makes the folder when needed.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text, std::wstring& why);
