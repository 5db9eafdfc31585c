// Where the program keeps its "Log.txt" and "History": the user's state folder,
// $XDG_STATE_HOME/tovisk (by default ~/.local/state/tovisk), or the folder --data-dir names. The
// program works in it as its current folder, so the two files keep their plain names.
#pragma once

#include <filesystem>
#include <string>

// $XDG_STATE_HOME/tovisk, else ~/.local/state/tovisk; `stateHome` and `home` are the two variables'
// values (null when unset). A state folder that is not absolute is ignored, as the folders'
// convention asks; empty when there is no home either.
std::filesystem::path StateFolderPath(const char* stateHome, const char* home);

// The state folder from this process's environment (HOME, else the password database).
std::filesystem::path StateFolderFromEnvironment();

// Makes `folder` (what it creates only its owner may enter) and makes it the current folder. False
// with the reason when it cannot.
bool EnterDataFolder(const std::filesystem::path& folder, std::string& why);

// On a first start in `folder` (no "History" there yet), copies the "History" of `previous` (the
// folder the program was started from), never moving it, so that earlier connections stay listed.
// True when it copied; `why` tells a copy that failed.
bool CopyEarlierHistory(const std::filesystem::path& previous, const std::filesystem::path& folder,
                        std::string& why);
