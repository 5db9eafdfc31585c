// The display of the modem's status reports: each code puts its value into one or two controls,
// keeps the connection's totals, and feeds the traffic window and the tray icon.
#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <string>

#include "atlines/status_codes.h"
#include "ui/MyToviskDlg.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayIcon.h"
#include "win32/Text.h"

namespace {

constexpr float kBytesPerKilobyte = 1024.0F;

// Every integer code but the totals travels as a 32-bit value.
LONG IntegerOf(LPARAM payload) {
    return static_cast<LONG>(payload);
}

void ShowDuration(CMyToviskDlg& dialog, LONG seconds) {
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60,
                  seconds % 60);
    dialog.m_duration.SetText(text);
}

// The rate in kb/s as the traffic window takes it; a negative rate is shown as "0 kb/s" and handed
// over unscaled.
float ShowRate(CCustomStatic& label, LONG bytesPerSecond) {
    float rate = static_cast<float>(bytesPerSecond);
    if (rate >= 0) {
        rate /= kBytesPerKilobyte;
        wchar_t text[48];
        std::swprintf(text, std::size(text), L"%.2f kb/s", static_cast<double>(rate));
        label.SetText(text);
    } else {
        label.SetText(L"0 kb/s");
    }
    return rate;
}

// The total is kept exactly, for the History line; the label shows megabytes through a float.
void ShowTotal(CCustomStatic& label, LONGLONG& stored, LONGLONG bytes) {
    if (bytes < 0) {
        return;
    }
    stored = bytes;
    const float megabytes = static_cast<float>(bytes) / kBytesPerKilobyte / kBytesPerKilobyte;
    wchar_t text[48];
    std::swprintf(text, std::size(text), L"%.2f MB", static_cast<double>(megabytes));
    label.SetText(text);
}

void ShowNetworkType(CMyToviskDlg& dialog, LONG type) {
    // Only this function writes the label: the same type again, already in the tray, changes nothing.
    if (type == dialog.m_shownNetworkType &&
        (dialog.m_pTrayIcon == nullptr || dialog.m_pTrayIcon->m_networkType == type)) {
        return;
    }
    dialog.m_shownNetworkType = type;
    if (dialog.m_pTrayIcon != nullptr) {
        dialog.m_pTrayIcon->m_networkType = type;
        dialog.m_pTrayIcon->UpdateIcon();
    }
    dialog.m_networkType.SetWindowText(NetworkTypeName(type));
}

const wchar_t* QualityWord(LONG rssi) {
    if (rssi >= 26 && rssi <= 31) {
        return L"Excellent";
    }
    if (rssi >= 20 && rssi <= 25) {
        return L"Good";
    }
    if (rssi >= 14 && rssi <= 19) {
        return L"Fair";
    }
    if (rssi >= 8 && rssi <= 13) {
        return L"Poor";
    }
    if (rssi >= 2 && rssi <= 7) {
        return L"Very Poor";
    }
    return L"No Signal";
}

constexpr LONG kRssiMax = 31;

void ShowSignal(CMyToviskDlg& dialog, LONG rssi) {
    // The tray takes the formula's value whatever the rssi (99, not detectable, gives 309 and one
    // bar); in 64 bits and held to an int, so no rssi can overflow it.
    const LONGLONG scaled = static_cast<LONGLONG>(rssi) * 100 / 32;
    const int percent = static_cast<int>(std::clamp<LONGLONG>(scaled, INT_MIN, INT_MAX));
    // Only this function writes the two labels: most reports repeat the last rssi, which the
    // labels and the tray show already.
    if (rssi == dialog.m_shownSignal &&
        (dialog.m_pTrayIcon == nullptr || dialog.m_pTrayIcon->m_signalPercent == percent)) {
        return;
    }
    dialog.m_shownSignal = rssi;
    dialog.m_signalQuality.SetWindowText(QualityWord(rssi));
    if (dialog.m_pTrayIcon != nullptr) {
        dialog.m_pTrayIcon->m_signalPercent = percent;
        dialog.m_pTrayIcon->UpdateIcon();
    }
    // A value outside the rssi scale has no strength to show.
    const bool onScale = rssi >= 0 && rssi <= kRssiMax;
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"%d%%", onScale ? percent : 0);
    dialog.m_signalPercent.SetWindowText(text);
}

// The modem's text as shown: quotes removed where the modem quotes it, blanks trimmed at both ends.
std::wstring ShownText(LPCSTR narrow, bool unquote) {
    std::wstring text = narrow != nullptr ? tovisk::win32::FromUtf8(narrow) : std::wstring();
    if (unquote) {
        std::erase(text, L'"');
    }
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    const auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    text.erase(end, text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    return text;
}

void ShowText(CMyToviskDlg& dialog, UINT code, LPCSTR narrow) {
    const bool unquote = code == MS_OPERATOR || code == MS_APN || code == MS_HARDWARE;
    const std::wstring text = ShownText(narrow, unquote);
    if (code == MS_OPERATOR) {
        dialog.m_operator.SetText(text.c_str());
        return;
    }
    CWnd* const controls[] = {
        &dialog.m_apn,  &dialog.m_manufacturer, &dialog.m_port,     &dialog.m_model,
        &dialog.m_imei, &dialog.m_firmware,     &dialog.m_hardware,
    };
    controls[code - MS_APN]->SetWindowText(text.c_str());
}

void Select(CComboBox& combo, LONG index, int count) {
    if (index >= 0 && index < count) {
        combo.SetCurSel(index);
    }
}

}  // namespace

LRESULT CMyToviskDlg::OnModemStatus(WPARAM code, LPARAM payload) {
    switch (code) {
        case MS_DURATION:
            ShowDuration(*this, IntegerOf(payload));
            break;
        case MS_UPLOAD_RATE: {
            const float rate = ShowRate(m_uploadRate, IntegerOf(payload));
            if (m_pTrafficDlg != nullptr) {
                m_pTrafficDlg->SetUploadRate(rate);
            }
            break;
        }
        case MS_DOWNLOAD_RATE: {
            const float rate = ShowRate(m_downloadRate, IntegerOf(payload));
            if (m_pTrafficDlg != nullptr) {
                m_pTrafficDlg->SetDownloadRate(rate);
            }
            break;
        }
        case MS_DOWNLOADED:
            ShowTotal(m_downloaded, m_bytesReceived, static_cast<LONGLONG>(payload));
            break;
        case MS_UPLOADED:
            ShowTotal(m_uploaded, m_bytesSent, static_cast<LONGLONG>(payload));
            break;
        case MS_NETWORK_TYPE:
            ShowNetworkType(*this, IntegerOf(payload));
            break;
        case MS_SIGNAL:
            ShowSignal(*this, IntegerOf(payload));
            break;
        case MS_OPERATOR:
        case MS_APN:
        case MS_MANUFACTURER:
        case MS_PORT:
        case MS_MODEL:
        case MS_IMEI:
        case MS_FIRMWARE:
        case MS_HARDWARE:
            ShowText(*this, static_cast<UINT>(code), ParamAs<LPCSTR>(payload));
            break;
        case MS_MODE_PREF:
            if (m_pModem != nullptr) {
                Select(m_mode, IntegerOf(payload), static_cast<int>(std::size(kModePreferenceNames)));
            }
            break;
        case MS_BAND_PREF:
            if (m_pModem != nullptr) {
                Select(m_band, IntegerOf(payload), static_cast<int>(std::size(kBandPreferenceNames)));
            }
            break;
        default:
            break;
    }
    if (code == MS_DURATION || code == MS_DOWNLOADED || code == MS_UPLOADED) {
        CheckUsage();
    }
    UpdateTrayTip();
    return 0;
}
