/*
 * Turns modem status and dial progress messages into lines of text on an output stream. OnMessage
 * is the entry: it picks the formatter by message and passes the line on. Status lines go through
 * ShowStatus, which remembers the last line of each code and drops a repeat, while dial progress
 * goes straight to Show and may repeat. An empty line means there is nothing to show, so the
 * formatters return one for values they can't present and Show skips it.
 */
#include "app/ConsoleFront.h"

#include <cstdio>
#include <string_view>

#include "dialup/Dialup.h"
#include "modem/status_codes.h"

namespace {

// A modem text as the window shows it: quotes dropped where the modem quotes it, blanks trimmed.
std::wstring ModemText(UINT code, LPARAM value) {
    // The payload of a text status is the address of the driver's line buffer.
    const char* text = reinterpret_cast<const char*>(value);  // NOLINT(performance-no-int-to-ptr)
    std::wstring wide;
    // A null address gives an empty text. Each byte goes through unsigned char, so one above 0x7F
    // widens to 0x80 to 0xFF instead of a negative value.
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        const bool quoted = code == MS_OPERATOR || code == MS_APN || code == MS_HARDWARE;
        if (!(quoted && *p == '"')) {
            wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
        }
    }
    const auto first = wide.find_first_not_of(L" \t\r\n");
    const auto last = wide.find_last_not_of(L" \t\r\n");
    // A text with nothing but blanks has no first character to keep and gives an empty string;
    // otherwise `last` is valid too.
    return first == std::wstring::npos ? std::wstring() : wide.substr(first, last - first + 1);
}

std::wstring Printf(const wchar_t* format, double value) {
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), format, value);
    return buffer;
}

std::wstring Rate(LPARAM value) {
    const float rate = static_cast<float>(static_cast<LONG>(value));
    // Scaled by 1024, so 1536 shows as "1.50 kb/s"; a negative rate shows as zero, where the
    // totals are left out instead.
    return rate < 0 ? std::wstring(L"0 kb/s") : Printf(L"%.2f kb/s", rate / 1024.0f);
}

std::wstring Megabytes(LPARAM value) {
    return Printf(L"%.2f MB", static_cast<float>(static_cast<LONG>(value)) / 1024.0f / 1024.0f);
}

const wchar_t* StateName(DWORD state) {
    switch (state) {
        case RASCS_OpenPort:
            return L"Opening port";
        case RASCS_PortOpened:
            return L"Port opened";
        case RASCS_ConnectDevice:
            return L"Connecting device";
        case RASCS_DeviceConnected:
            return L"Device connected";
        case RASCS_AllDevicesConnected:
            return L"All devices connected";
        case RASCS_Authenticate:
            return L"Authenticating";
        case RASCS_AuthNotify:
            return L"Authentication notified";
        case RASCS_AuthProject:
            return L"Projecting";
        case RASCS_AuthLinkSpeed:
            return L"Measuring link speed";
        case RASCS_AuthAck:
            return L"Authentication acknowledged";
        case RASCS_Authenticated:
            return L"Authenticated";
        case RASCS_RetryAuthentication:
            return L"Retrying authentication";
        case RASCS_Connected:
            return L"Connected";
        case RASCS_Disconnected:
            return L"Disconnected";
        // Any state without a case of its own reads as plain dialing.
        default:
            return L"Dialing";
    }
}

}  // namespace

std::wstring CConsoleFront::FormatStatus(UINT code, LPARAM value) {
    // The texts, codes MS_OPERATOR to MS_HARDWARE in order.
    static constexpr const wchar_t* kTextLabels[] = {
        L"Operator: ", L"APN: ",  L"Manufacturer: ", L"Port: ",
        L"Model: ",    L"IMEI: ", L"Firmware: ",     L"Hardware: ",
    };
    // Catches a label added or lost, as the code is used as an index below; it can't catch labels
    // in the wrong order.
    static_assert(std::size(kTextLabels) == MS_HARDWARE - MS_OPERATOR + 1);
    if (code >= MS_OPERATOR && code <= MS_HARDWARE) {
        // The label stays even when the modem text is empty, so these codes never give an empty
        // line.
        return kTextLabels[code - MS_OPERATOR] + ModemText(code, value);
    }
    const LONG number = static_cast<LONG>(value);
    switch (code) {
        case MS_DURATION: {
            wchar_t buffer[32];
            // 3725 seconds gives 01:02:05; hours are not wrapped into days.
            std::swprintf(buffer, std::size(buffer), L"%02d:%02d:%02d", number / 3600, number % 3600 / 60,
                          number % 60);
            return std::wstring(L"Duration: ") + buffer;
        }
        case MS_UPLOAD_RATE:
            return L"Upload: " + Rate(value);
        case MS_DOWNLOAD_RATE:
            return L"Download: " + Rate(value);
        case MS_DOWNLOADED:
            return number < 0 ? std::wstring() : L"Downloaded: " + Megabytes(value);
        case MS_UPLOADED:
            return number < 0 ? std::wstring() : L"Uploaded: " + Megabytes(value);
        case MS_NETWORK_TYPE:
            return std::wstring(L"Network: ") + NetworkTypeName(number);
        case MS_SIGNAL:
            // Only 0 to 31 is a usable reading; anything else counts as no signal.
            if (number < 0 || number > 31) {
                return L"Signal: No Signal";
            }
            // Integer division rounds down: 20 gives 64%, and 31 gives exactly 100%.
            return L"Signal: " + std::to_wstring(number * 100 / 31) + L"%";
        case MS_MODE_PREF:
            // The range check keeps the index inside the name table; a value outside it gives an
            // empty line.
            return number >= 0 && number <= MODE_ANY ? std::wstring(L"Mode: ") + kModePreferenceNames[number]
                                                     : std::wstring();
        case MS_BAND_PREF:
            return number >= 0 && number <= BAND_ANY ? std::wstring(L"Band: ") + kBandPreferenceNames[number]
                                                     : std::wstring();
        default:
            return {};
    }
}

std::wstring CConsoleFront::FormatDialProgress(DWORD state, DWORD error) {
    std::wstring line = std::wstring(L"Dial: ") + StateName(state);
    if (error != 0) {
        WCHAR text[256] = {};
        line += L": ";
        // Zero from the call means that the text was filled in; otherwise the bare error number is
        // shown.
        line += RasGetErrorStringW(error, text, 256) == 0 ? std::wstring(text) : std::to_wstring(error);
    }
    return line;
}

LRESULT CConsoleFront::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MODEM_STATUS) {
        // The totals are kept as the window keeps them, for the history record.
        if (wParam == MS_DOWNLOADED && static_cast<LONG>(lParam) >= 0) {
            // A negative value never gets here, so the last good total stays.
            m_bytesReceived = static_cast<LONG>(lParam);
        } else if (wParam == MS_UPLOADED && static_cast<LONG>(lParam) >= 0) {
            m_bytesSent = static_cast<LONG>(lParam);
        }
        ShowStatus(static_cast<UINT>(wParam), FormatStatus(static_cast<UINT>(wParam), lParam));
    } else if (message == WM_DIAL_PROGRESS) {
        Show(FormatDialProgress(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
        // Called after the line is written, with the raw state and error, and only if a callback
        // is set.
        if (onDialProgress) {
            onDialProgress(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        }
    }
    return 0;
}

void CConsoleFront::ShowStatus(UINT code, const std::wstring& line) {
    // The bound is tested first, so a code past the last one never indexes the table.
    if (code > MS_BAND_PREF || line == m_lastStatus[code]) {
        return;
    }
    // An empty line is remembered as well, so a value that comes back after an unusable one is
    // shown again.
    m_lastStatus[code] = line;
    Show(line);
}

void CConsoleFront::Show(const std::wstring& line) {
    if (!line.empty()) {
        // std::endl flushes, so each line is out at once.
        m_out << line << std::endl;
    }
}
