// The tray icon's tooltip: "Tovisk", then the connection's state, the operator, the network type
// and the signal, a line each, as the window shows them. A tray host shows it on hovering and a
// screen reader reads it out, so the icon says what the hidden window would.
#include <cwchar>
#include <string>

#include "ui/MyToviskDlg.h"
#include "ui/TrayIcon.h"

void CMyToviskDlg::UpdateTrayTip() {
    if (m_pTrayIcon == nullptr) {
        return;
    }
    // Every status report asks for the tooltip; most change none of its parts, and reading the
    // labels back costs more than the report itself.
    TipSource& source = m_tipSource;
    if (source.tray == m_pTrayIcon && source.networkType == m_shownNetworkType &&
        source.signal == m_shownSignal && source.state == m_state.m_text &&
        source.operatorName == m_operator.m_text) {
        return;
    }
    source = TipSource{m_state.m_text, m_operator.m_text, m_shownNetworkType, m_shownSignal, m_pTrayIcon};
    std::wstring networkType;
    std::wstring quality;
    std::wstring percent;
    m_networkType.GetWindowText(networkType);
    m_signalQuality.GetWindowText(quality);
    m_signalPercent.GetWindowText(percent);
    m_pTrayIcon->SetTip(L"Tovisk\n" + m_state.m_text + L"\n" + m_operator.m_text + L"\n" + networkType +
                        L"\n" + quality + L" " + percent);
}

BOOL CTrayIcon::SetTip(const std::wstring& tip) {
    constexpr std::size_t kHeld = std::size(NOTIFYICONDATAW{}.szTip) - 1;
    const std::wstring held = tip.substr(0, kHeld);
    if (held == m_notifyData.szTip) {
        return TRUE;
    }
    std::wmemcpy(m_notifyData.szTip, held.c_str(), held.size() + 1);
    m_notifyData.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &m_notifyData);
}
