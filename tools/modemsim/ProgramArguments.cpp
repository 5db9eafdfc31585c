/*
 * Turns the argument list into a ProgramArguments in one pass from left to right, with small
 * parsers that map each option's text to a value or to nullopt. The first unusable argument ends
 * the pass with a message in `error` and no result, so a caller never sees half-read options.
 * Requirements on the line as a whole are checked after the loop. When an option is repeated, its
 * last value wins.
 */
#include "modemsim/ProgramArguments.h"

#include <charconv>

namespace modemsim {

namespace {

// The usage text and the delay's error message spell this limit out as 60000, so all three have to
// change together.
constexpr int kLongestDelayMs = 60000;

std::optional<Dialect> ParseDialect(std::string_view name) {
    if (name == "huawei") {
        return Dialect::HuaweiE;
    }
    if (name == "ec169") {
        return Dialect::HuaweiEC169;
    }
    if (name == "zte") {
        return Dialect::Zte;
    }
    return std::nullopt;
}

std::optional<int> ParseDelay(std::string_view text) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: for "10ms" the conversion succeeds with 10 but stops at
    // the "m". A number too large for int comes back as a failure, and "-5" converts and is then
    // refused by the sign check.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kLongestDelayMs) {
        return std::nullopt;
    }
    return value;
}

// A SIM PIN is four to eight digits.
bool IsPin(std::string_view text) {
    return text.size() >= 4 && text.size() <= 8 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<WrongPinAnswer> ParseWrongPinAnswer(std::string_view name) {
    if (name == "error") {
        return WrongPinAnswer::Error;
    }
    if (name == "cme") {
        return WrongPinAnswer::CmeError;
    }
    return std::nullopt;
}

// Every option that consumes the following argument must be listed here: the --sim-pin and
// --wrong-pin branches step to the next argument without a check of their own and rely on the test
// made with this function.
bool TakesValue(std::string_view arg) {
    return arg == "--dialect" || arg == "--delay" || arg == "--sim-pin" || arg == "--wrong-pin";
}

}  // namespace

const char* const kProgramUsage =
    "usage: tovisk-modemsim --dialect huawei|ec169|zte [--delay MS] [--split] [--data-call]\n"
    "                       [--sim-pin PIN [--wrong-pin error|cme]]\n"
    "  --dialect   the stick to simulate: Huawei E-series, Huawei EC169 or ZTE\n"
    "  --delay     pause before each answer, in milliseconds (0 to 60000)\n"
    "  --split     write every answer line in two pieces\n"
    "  --data-call report traffic as during a data call from the start\n"
    "  --sim-pin   the SIM asks for this PIN (4 to 8 digits) before the stick registers\n"
    "  --wrong-pin the answer to a wrong PIN: ERROR (the default) or +CME ERROR: 16\n"
    "Prints the port path, then serves until SIGINT, SIGTERM or SIGHUP, or until stdin closes\n"
    "when stdin is a pipe, a socket or a terminal.\n";

std::optional<ProgramArguments> ParseProgramArguments(const std::vector<std::string_view>& args,
                                                      std::string& error) {
    ProgramArguments result;
    bool haveDialect = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Help returns at once, so it works without --dialect and hides errors further right; a
        // bad argument to its left is still reported first.
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        }
        if (TakesValue(arg) && !hasValue) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        if (arg == "--dialect" && hasValue) {
            // The next argument is taken as the value whatever it looks like: "--dialect --split"
            // fails as an unknown dialect "--split".
            const auto dialect = ParseDialect(args[++i]);
            if (!dialect) {
                error = "unknown dialect \"" + std::string(args[i]) + "\"";
                return std::nullopt;
            }
            result.options.dialect = *dialect;
            haveDialect = true;
        } else if (arg == "--delay" && hasValue) {
            const auto delay = ParseDelay(args[++i]);
            if (!delay) {
                error = "the delay \"" + std::string(args[i]) + "\" is no number of 0 to 60000 ms";
                return std::nullopt;
            }
            result.options.answerDelayMs = *delay;
        } else if (arg == "--sim-pin") {
            if (!IsPin(args[++i])) {
                error = "the PIN \"" + std::string(args[i]) + "\" is not 4 to 8 digits";
                return std::nullopt;
            }
            result.options.simPin = args[i];
        } else if (arg == "--wrong-pin") {
            const auto answer = ParseWrongPinAnswer(args[++i]);
            if (!answer) {
                error = "unknown wrong-PIN answer \"" + std::string(args[i]) + "\"; use error or cme";
                return std::nullopt;
            }
            result.options.wrongPinAnswer = *answer;
        } else if (arg == "--split") {
            result.options.splitLines = true;
        } else if (arg == "--data-call") {
            result.dataCall = true;
        } else {
            error = "unexpected argument \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    // Can only be judged after the last argument, since the options may come in any order.
    if (!haveDialect) {
        error = "--dialect is required";
        return std::nullopt;
    }
    return result;
}

}  // namespace modemsim
