// The command line of tovisk-modemsim, read apart from the program so that it can be tested.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modemsim/Simulator.h"

namespace modemsim {

struct ProgramArguments {
    Options options;
    bool dataCall = false;  // report traffic as during a data call from the start
    bool help = false;
};

extern const char* const kProgramUsage;

// The arguments after the program name; nullopt with `error` set when they are not usable.
std::optional<ProgramArguments> ParseProgramArguments(const std::vector<std::string_view>& args,
                                                      std::string& error);

}  // namespace modemsim
