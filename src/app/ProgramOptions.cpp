/*
 * Reads the command line into a ProgramOptions in one pass from left to right, then checks the
 * combinations that make no sense together. An option with a value goes through ValueOf, which
 * accepts both spellings and moves the loop's index when the value is an argument of its own. The
 * first mistake ends the parse with a message in `error`, and the options may then be partly
 * filled, so they count only after a true result.
 */
#include "app/ProgramOptions.h"

#include <optional>
#include <string_view>
#include <utility>

const char* const kProgramUsage =
    "Usage: tovisk [--data-dir DIR] | --demo [--dialect huawei|ec169|zte]\n"
    "       tovisk --start-at-login on|off | --version | --help\n"
    "\n"
    "Without options Tovisk looks for a USB modem stick and dials with pppd.\n"
    "  --data-dir DIR    keeps Log.txt and History in DIR (made if missing) instead of\n"
    "                    $XDG_STATE_HOME/tovisk, by default ~/.local/state/tovisk\n"
    "  --demo            a simulated stick and dial-up service, for trying it on any machine;\n"
    "                    its files are kept in $XDG_STATE_HOME/tovisk/demo\n"
    "  --dialect KIND    the demo's stick: huawei (the default), ec169 or zte\n"
    "  --start-at-login on|off\n"
    "                    installs or removes ~/.config/autostart/tovisk.desktop (off until asked)\n"
    "  --version         prints the version\n"
    "  --help            prints this text\n"
    "\n"
    "Log.txt only grows: every start appends to it, and nothing shortens it.\n";

namespace {

// The match is exact and case-sensitive, so "ZTE" or an empty name gives none.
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

// The value of `name` at arguments[i], given as "--name value" (i moves past it) or "--name=value";
// none when the value is missing.
std::optional<std::string_view> ValueOf(std::string_view name, std::span<char* const> arguments,
                                        std::size_t& i) {
    // The caller has already matched the argument as either `name` itself or `name` followed by
    // '='; the substr below relies on that.
    const std::string_view argument = arguments[i];
    if (argument == name) {
        if (i + 1 == arguments.size()) {
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--data-dir --demo" names a folder
        // "--demo" and does not switch the demo on.
        return std::string_view(arguments[++i]);
    }
    // For "--dialect=zte" the name has 9 characters, so the value starts at 10. "--dialect=" gives
    // an empty value, not a missing one, which each caller has to judge for itself.
    return argument.substr(name.size() + 1);
}

}  // namespace

bool ParseProgramOptions(std::span<char* const> arguments, ProgramOptions& options, std::string& error) {
    options = ProgramOptions{};
    // Huawei is also the default stick, so `options.stick` alone cannot tell whether --dialect was
    // given.
    bool dialectGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--version") {
            // Parsing goes on after an action, so a later unknown option still fails. Of several
            // actions the last one wins: "--version --help" shows the help.
            options.action = ProgramOptions::Action::ShowVersion;
        } else if (argument == "--help") {
            options.action = ProgramOptions::Action::ShowHelp;
        } else if (argument == "--data-dir" || argument.starts_with("--data-dir=")) {
            const std::optional<std::string_view> folder = ValueOf("--data-dir", arguments, i);
            // An empty folder is refused because an empty `dataDir` stands for the state folder.
            if (!folder || folder->empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
            options.dataDir = std::filesystem::path(*folder);
        } else if (argument == "--start-at-login" || argument.starts_with("--start-at-login=")) {
            const std::optional<std::string_view> value = ValueOf("--start-at-login", arguments, i);
            if (!value || (*value != "on" && *value != "off")) {
                error = "--start-at-login wants on or off";
                return false;
            }
            options.action = ProgramOptions::Action::SetStartAtLogin;
            options.startAtLogin = *value == "on";
        } else if (argument == "--dialect" || argument.starts_with("--dialect=")) {
            const std::optional<std::string_view> name = ValueOf("--dialect", arguments, i);
            if (!name) {
                error = "--dialect wants huawei, ec169 or zte";
                return false;
            }
            const std::optional<DemoStick> stick = StickNamed(*name);
            if (!stick) {
                error = "unknown dialect '" + std::string(*name) + "' (huawei, ec169 or zte)";
                return false;
            }
            options.stick = *stick;
            dialectGiven = true;
        } else {
            error = "unknown option '" + std::string(argument) + "'";
            return false;
        }
    }
    // These checks wait until the loop has ended so that the order of the options does not matter:
    // "--dialect zte --demo" is as good as "--demo --dialect zte".
    if (!options.dataDir.empty() && options.demo) {
        error = "--data-dir is for the real program; the demo keeps its files in a folder of its own";
        return false;
    }
    if (dialectGiven && !options.demo) {
        error = "--dialect chooses the demo's stick; use it with --demo";
        return false;
    }
    return true;
}
