#include "app/ProgramOptions.h"

#include <optional>
#include <string_view>
#include <utility>

const char* const kProgramUsage =
    "Usage: tovisk [--demo [--dialect huawei|ec169|zte]]\n"
    "       tovisk --version | --help\n"
    "\n"
    "Without options Tovisk looks for a USB modem stick and dials with pppd.\n"
    "  --demo            a simulated stick and dial-up service, for trying it on any machine\n"
    "  --dialect KIND    the demo's stick: huawei (the default), ec169 or zte\n"
    "  --version         prints the version\n"
    "  --help            prints this text\n";

namespace {

std::optional<DemoStick> StickNamed(std::string_view name) {
    constexpr std::pair<std::string_view, DemoStick> kSticks[] = {
        {"huawei", DemoStick::Huawei}, {"ec169", DemoStick::HuaweiEC169}, {"zte", DemoStick::Zte}};
    for (const auto& [known, stick] : kSticks) {
        if (name == known) {
            return stick;
        }
    }
    return std::nullopt;
}

}  // namespace

bool ParseProgramOptions(std::span<char* const> arguments, ProgramOptions& options, std::string& error) {
    options = ProgramOptions{};
    bool dialectGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--version") {
            options.action = ProgramOptions::Action::ShowVersion;
        } else if (argument == "--help") {
            options.action = ProgramOptions::Action::ShowHelp;
        } else if (argument == "--dialect" || argument.starts_with("--dialect=")) {
            std::string_view name;
            if (argument == "--dialect") {
                if (i + 1 == arguments.size()) {
                    error = "--dialect wants huawei, ec169 or zte";
                    return false;
                }
                name = arguments[++i];
            } else {
                name = argument.substr(std::string_view("--dialect=").size());
            }
            const std::optional<DemoStick> stick = StickNamed(name);
            if (!stick) {
                error = "unknown dialect '" + std::string(name) + "' (huawei, ec169 or zte)";
                return false;
            }
            options.stick = *stick;
            dialectGiven = true;
        } else {
            error = "unknown option '" + std::string(argument) + "'";
            return false;
        }
    }
    if (dialectGiven && !options.demo) {
        error = "--dialect chooses the demo's stick; use it with --demo";
        return false;
    }
    return true;
}
