// The AT-line parser over arbitrary bytes from the port: the framing cuts them into lines, and
// each line is read as a message report, with a maker's line table, as a SIM line and as a SIM
// identity answer, with every notice checked against the delivery contract of WM_MODEM_STATUS.
//
// Input: byte 0 picks the lines read (its two low bits: Huawei, Huawei CDMA, ZTE, or no maker's
// table, as the probe reads a stick, with Huawei's SIM lines), byte 1 is the separator at which the rest is
// cut into the chunks the serial link would read, so lines are also joined across reads. "0|^RSSI:2|5\r\n"
// gives the Huawei lines two chunks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "SplitInput.h"
#include "atlines/AtLine.h"
#include "atlines/LineDispatch.h"
#include "atlines/LineFraming.h"
#include "atlines/MakerLines.h"
#include "atlines/MessageLines.h"
#include "atlines/SimIdentityLines.h"
#include "atlines/SimLines.h"
#include "atlines/status_codes.h"

namespace {

struct Maker {
    LineRules lines;
    PinAttemptsDialect pinAttempts;
};

Maker MakerOf(std::uint8_t selector) {
    switch (selector & 3u) {
        case 0:
            return {kHuaweiLines, kHuaweiPinAttempts};
        case 1:
            return {kHuaweiCdmaLines, kHuaweiPinAttempts};
        case 2:
            return {kZteLines, kZtePinAttempts};
        default:
            return {{}, kHuaweiPinAttempts};
    }
}

void CheckText(UINT code, LPARAM payload, std::string_view parsed) {
    const auto* text = reinterpret_cast<const char*>(payload);
    if (text == nullptr) {
        Require(code == MS_APN, "only the access point name may be a null text");
        return;
    }
    // ASan checks that the whole text is there: the window copies it while the sender waits.
    const std::size_t length = std::strlen(text);
    Require(length <= parsed.size(), "a text is no longer than the line it came from");
}

void CheckNotice(const StatusNotice& notice, std::string_view parsed) {
    Require(notice.code <= MS_BAND_PREF, "status code known");
    Require(notice.code != MS_PORT, "no line gives the port");
    if (notice.code <= MS_SIGNAL) {
        Require(notice.delivery == Delivery::Posted, "integers 0..6 are posted");
        Require(IsByteTotal(notice.code) || notice.payload == static_cast<LONG>(notice.payload),
                "only the byte totals are wider than 32 bits");
        return;
    }
    Require(notice.delivery == Delivery::Sent, "texts and preferences are sent");
    if (notice.code == MS_MODE_PREF) {
        Require(notice.payload >= MODE_2G_ONLY && notice.payload <= MODE_ANY,
                "mode preference is a list position");
    } else if (notice.code == MS_BAND_PREF) {
        Require(notice.payload >= BAND_GSM_850 && notice.payload <= BAND_ANY,
                "band preference is a list position");
    } else {
        CheckText(notice.code, notice.payload, parsed);
    }
}

void CheckSimLine(std::string_view line, const PinAttemptsDialect& dialect) {
    const std::optional<SimLine> sim = ReadSimLine(line, dialect);
    if (!sim) {
        return;
    }
    Require(sim->attempts >= -1 && sim->attempts <= 999, "attempts are a count, or -1 when unknown");
    Require(!sim->state || sim->attempts == -1, "a state line tells no attempts");
}

void CheckIdentityLine(std::string_view line) {
    if (const std::optional<std::string> imsi = ImsiFromLine(line)) {
        Require(imsi->size() >= 6 && imsi->size() <= 15, "an IMSI is 6 to 15 digits");
        Require(imsi->find_first_not_of("0123456789") == std::string::npos, "an IMSI is digits alone");
    }
    if (const std::optional<int> length = MncLengthFromEfAd(line)) {
        Require(*length == 2 || *length == 3, "a network code is 2 or 3 digits");
    }
}

void CheckLine(const std::string& line, const Maker& maker, CMessageLineReader& messages) {
    Require(!line.empty(), "no empty line comes out of the framing");
    Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "a line holds no line end and no NUL");
    const std::string_view parsed = ParsedPart(line.c_str());
    // Read as the drivers read it first, with no one listening: the sanitizers watch the reader.
    messages.Take(parsed, nullptr);
    LineOutcome outcome;
    InterpretLine(line.c_str(), maker.lines, outcome);
    Require(outcome.completesCommand == IsFinalResult(parsed), "final results, and only they, complete");
    Require(!outcome.succeeded || IsOkResult(parsed), "only OK succeeds");
    Require(!outcome.completesCommand || outcome.notices.size() == 0, "a final result gives no notice");
    for (const StatusNotice& notice : outcome.notices) {
        CheckNotice(notice, parsed);
    }
    CheckSimLine(line, maker.pinAttempts);
    CheckIdentityLine(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const Maker maker = MakerOf(data[0]);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string pending;
    CMessageLineReader messages;
    for (const std::string_view chunk : SplitAt(rest, static_cast<char>(data[1]))) {
        for (const std::string& line : TakeLines(pending, chunk)) {
            CheckLine(line, maker, messages);
        }
        Require(pending.size() <= kMaxPendingLine, "what waits for its line end stays bounded");
    }
    return 0;
}
