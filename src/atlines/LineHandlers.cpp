/*
 * Turns the tokens of one modem line into notices for the owner window. The handlers have the
 * LineHandler signature, so a dispatch table can name them; each picks fields by token number,
 * converts them where needed and appends to `out`. Text notices carry the token's own address, so
 * the tokens must outlive the notices. Fields that decide a preference are trimmed and cut by
 * SettingField first, then compared as text or looked up as a band mask.
 */
#include "atlines/LineHandlers.h"

#include "atlines/SysCfgBands.h"

namespace {

// Answer fields as the firmware documents them: mode and acquisition order are at most three
// digits, a band mask eight hexadecimal digits.
constexpr std::size_t kModeWidth = 3;
constexpr std::size_t kBandWidth = 8;

// The report's fields in order: seconds connected, the two rates, then bytes sent before bytes received.
constexpr UINT kFlowReportCodes[] = {MS_DURATION, MS_UPLOAD_RATE, MS_DOWNLOAD_RATE, MS_UPLOADED,
                                     MS_DOWNLOADED};

// Firmware writes "+CGDCONT: 1,..." or "+CGDCONT:1,...": the context number is read as a number so
// that both are context 1 and context 11 is not.
bool IsFirstContext(const AtTokens& tokens) {
    const char* context = tokens.Token(2);
    return context != nullptr && ParseNumber(context, 10) == 1;
}

bool ParseHexField(std::string_view field, DWORD& value) {
    if (field.empty()) {
        return false;
    }
    value = 0;
    for (const char c : field) {
        DWORD digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<DWORD>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<DWORD>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<DWORD>(c - 'A' + 10);
        } else {
            return false;
        }
        // Each digit shifts the earlier ones up four bits; a ninth would push the first out of the
        // DWORD, which the cut to kBandWidth prevents.
        value = value << 4 | digit;
    }
    return true;
}

// Modes 13 and 14 decide alone; the acquisition order counts for other modes, so "2" with order
// "2" is MODE_3G_PREFERRED. Missing fields arrive empty and end as MODE_ANY.
int ModePreferenceOf(std::string_view mode, std::string_view order) {
    if (mode == "13") {
        return MODE_2G_ONLY;
    }
    if (mode == "14") {
        return MODE_3G_ONLY;
    }
    if (order == "1") {
        return MODE_2G_PREFERRED;
    }
    if (order == "2") {
        return MODE_3G_PREFERRED;
    }
    return MODE_ANY;
}

// The result is an index into kSysCfgBandMasks: "00080000" matches entry 0. A field that is empty,
// not hexadecimal or not in the table counts as BAND_ANY.
int BandPreferenceOf(std::string_view band) {
    DWORD mask = 0;
    if (!ParseHexField(band, mask)) {
        return BAND_ANY;
    }
    for (int index = 0; index < BAND_ANY; ++index) {
        if (kSysCfgBandMasks[index] == mask) {
            return index;
        }
    }
    return BAND_ANY;
}

}  // namespace

std::string_view SettingField(const AtTokens& tokens, int number, std::size_t width) {
    const char* token = tokens.Token(number);
    // Trimming comes before the cut, so that a blank after the colon does not use up one of the
    // field's characters.
    return token == nullptr ? std::string_view{} : TrimBlanks(token).substr(0, width);
}

void OnOperatorList(const AtTokens&, StatusNotices&) {}

void OnFlowReport(const AtTokens& tokens, StatusNotices& out) {
    // Token 1 is the prefix, so the first field is token 2.
    int number = 2;
    for (const UINT code : kFlowReportCodes) {
        const char* token = tokens.Token(number++);
        if (token == nullptr) {
            return;
        }
        // Byte totals can outgrow 32 bits and take the LONGLONG path.
        if (IsByteTotal(code)) {
            out.PostTotal(code, ParseHexTotal(token));
        } else {
            out.Post(code, ParseNumber(token, 16));
        }
    }
}

void OnPdpContext(const AtTokens& tokens, StatusNotices& out) {
    if (IsFirstContext(tokens)) {
        // In `+CGDCONT: 1,"IP","name"` the tokens are the prefix, 1, "IP" and the name, hence
        // token 4.
        SendToken<4, MS_APN>(tokens, out);
    }
}

void OnZtePdpContext(const AtTokens& tokens, StatusNotices& out) {
    if (IsFirstContext(tokens)) {
        out.SendText(MS_APN, tokens.Token(4));
    }
}

void OnSystemConfig(const AtTokens& tokens, StatusNotices& out) {
    out.SendValue(MS_MODE_PREF,
                  ModePreferenceOf(SettingField(tokens, 2, kModeWidth), SettingField(tokens, 3, kModeWidth)));
    out.SendValue(MS_BAND_PREF, BandPreferenceOf(SettingField(tokens, 4, kBandWidth)));
}

const char* IdentityValue(const AtTokens& tokens, std::string_view commandName) {
    const char* value = tokens.Token(2);
    // A search rather than a comparison, because the token keeps the blank after the colon, as in
    // " +GMI". With nothing behind the command name the result is null and the callers send
    // nothing.
    if (value != nullptr && std::string_view(value).find(commandName) != std::string_view::npos) {
        value = tokens.Token(3);
    }
    return value;
}

void OnCdmaManufacturer(const AtTokens& tokens, StatusNotices& out) {
    if (const char* value = IdentityValue(tokens, "+GMI")) {
        out.SendText(MS_MANUFACTURER, value);
    }
}

void OnCdmaRevision(const AtTokens& tokens, StatusNotices& out) {
    if (const char* value = IdentityValue(tokens, "+CGMR")) {
        out.SendText(MS_FIRMWARE, value);
    }
}
