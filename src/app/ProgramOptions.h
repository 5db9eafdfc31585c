// The program's command line, read apart from acting on it.
#pragma once

#include <filesystem>
#include <span>
#include <string>

enum class DemoStick { Huawei, HuaweiEC169, Zte };

struct ProgramOptions {
    enum class Action { Run, ShowVersion, ShowHelp, SetStartAtLogin };
    Action action = Action::Run;
    bool demo = false;
    DemoStick stick = DemoStick::Huawei;
    // --data-dir: where Log.txt and History are kept; empty for the state folder.
    std::filesystem::path dataDir;
    // --start-at-login on|off: the autostart entry to install (true) or remove.
    bool startAtLogin = false;
};

// What --help prints, and what follows an error on standard error.
extern const char* const kProgramUsage;

// The options after the program's name; false, with what is wrong, for anything it does not know.
bool ParseProgramOptions(std::span<char* const> arguments, ProgramOptions& options, std::string& error);
