// The notification-area icon and the picture it shows.
#include "ui/TrayIcon.h"

#include <algorithm>
#include <iterator>

#include "atlines/status_codes.h"
#include "res/resource.h"
#include "ui/TrayMessages.h"

namespace {

// The icon resource of each slot. Within a family the resource numbers are not in level order.
constexpr int kSlotIcons[kTrayIconSlots] = {
    IDI_NO_NETWORK,                                                                                      //
    IDI_SIGNAL_2G_1,    IDI_SIGNAL_2G_2,    IDI_SIGNAL_2G_3,    IDI_SIGNAL_2G_4,    IDI_SIGNAL_2G_5,     //
    IDI_SIGNAL_WCDMA_1, IDI_SIGNAL_WCDMA_2, IDI_SIGNAL_WCDMA_3, IDI_SIGNAL_WCDMA_4, IDI_SIGNAL_WCDMA_5,  //
    IDI_SIGNAL_HSPA_1,  IDI_SIGNAL_HSPA_2,  IDI_SIGNAL_HSPA_3,  IDI_SIGNAL_HSPA_4,  IDI_SIGNAL_HSPA_5,   //
};

constexpr int kNoNetworkSlot = 0;
constexpr int k2GSlots = 1;
constexpr int kWcdmaSlots = 6;
constexpr int kHspaSlots = 11;

// 0 for one bar .. 4 for five.
int LevelIndex(int percent) {
    if (percent >= 80 && percent <= 100) {
        return 4;
    }
    if (percent >= 60 && percent <= 79) {
        return 3;
    }
    if (percent >= 40 && percent <= 59) {
        return 2;
    }
    if (percent >= 20 && percent <= 39) {
        return 1;
    }
    return 0;
}

}  // namespace

int TrayIconSlot(int networkType, int signalPercent) {
    switch (networkType) {
        case NT_GSM:
        case NT_GPRS:
        case NT_EDGE:
            return k2GSlots + LevelIndex(signalPercent);
        case NT_WCDMA:
            return kWcdmaSlots + LevelIndex(signalPercent);
        case NT_HSDPA:
        case NT_HSUPA:
        case NT_HSPA:
            return kHspaSlots + LevelIndex(signalPercent);
        default:
            return kNoNetworkSlot;
    }
}

CTrayIcon::CTrayIcon() : m_notifyData{}, m_pOwner(nullptr), m_networkType(NT_WCDMA), m_signalPercent(0) {
    for (int slot = 0; slot < kTrayIconSlots; ++slot) {
        m_icons[slot] = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSlotIcons[slot]));
    }
}

// The icons are shared resource icons: they are not released.
CTrayIcon::~CTrayIcon() {
    Shell_NotifyIconW(NIM_DELETE, &m_notifyData);
    m_menu.DestroyMenu();
}

BOOL CTrayIcon::Register(CWnd* owner) {
    m_pOwner = owner;
    m_notifyData = NOTIFYICONDATAW{};
    m_notifyData.cbSize = sizeof(NOTIFYICONDATAW);
    m_notifyData.hWnd = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    m_notifyData.uID = TRAY_ICON_ID;
    m_notifyData.uCallbackMessage = WM_TRAY_NOTIFY;
    m_notifyData.uFlags = NIF_MESSAGE | NIF_ICON;
    m_notifyData.hIcon = m_icons[kNoNetworkSlot];
    Shell_NotifyIconW(NIM_ADD, &m_notifyData);
    m_menu.Attach(LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_TRAY_MENU)));
    return TRUE;
}

BOOL CTrayIcon::UpdateIcon() {
    const HICON chosen = m_icons[TrayIconSlot(m_networkType, m_signalPercent)];
    // Most signal and mode reports leave the bars as they were: the shell hears only of a new picture.
    if (chosen == m_notifyData.hIcon) {
        return TRUE;
    }
    m_notifyData.hIcon = chosen;
    m_notifyData.uFlags = NIF_ICON;
    return Shell_NotifyIconW(NIM_MODIFY, &m_notifyData);
}

void CTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text) {
    NOTIFYICONDATAW data = m_notifyData;
    data.uFlags = NIF_INFO;
    // Cut to the record's fields, each keeping its terminator.
    title.copy(data.szInfoTitle, std::size(data.szInfoTitle) - 1);
    data.szInfoTitle[std::min(title.size(), std::size(data.szInfoTitle) - 1)] = L'\0';
    text.copy(data.szInfo, std::size(data.szInfo) - 1);
    data.szInfo[std::min(text.size(), std::size(data.szInfo) - 1)] = L'\0';
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}
