// The application's icon in the notification area: signal bars in the colour of the network type's
// family (2G green, WCDMA dark blue, HSPA light blue), or empty bars with a red mark when there is
// no network. Its mouse events reach the owner window as WM_TRAY_NOTIFY; the tray menu it holds is
// shown by the owner. No window of its own is ever created.
#pragma once

#include <string>

#include "mfc/AfxWin.h"
#include "shell/ShellApi.h"

inline constexpr int kTrayIconSlots = 16;

class CTrayIcon : public CWnd {
public:
    // Loads the icons; nothing shows until Register.
    CTrayIcon();
    // Takes the icon out of the notification area and destroys the menu.
    ~CTrayIcon() override;

    // Shows the no-network icon for `owner`, whose window receives the icon's mouse events, and
    // loads the tray menu. TRUE in every case.
    BOOL Register(CWnd* owner);
    // Shows the icon that m_networkType and m_signalPercent call for; the shell's result, or TRUE
    // when that icon is already shown and the shell is not called.
    BOOL UpdateIcon();
    // A balloon from the icon, which the desktop shows as a notification (nothing where it has no
    // notification service). Texts longer than the record holds are cut.
    void ShowBalloon(const std::wstring& title, const std::wstring& text);
    // Gives the icon this tooltip (cut to what the shell holds); the shell is told only of a change.
    BOOL SetTip(const std::wstring& tip);

    NOTIFYICONDATAW m_notifyData;
    CWnd* m_pOwner;
    int m_networkType;    // a NetworkType value
    int m_signalPercent;  // as the caller computed it; may lie outside 0..100
    CMenu m_menu;
    HICON m_icons[kTrayIconSlots];
};

// The icon slot for a network type and a signal percentage: 0 (no network) for a type outside
// 1..7, else the family's first slot plus the level's index (1 bar below 20 % or above 100 %).
int TrayIconSlot(int networkType, int signalPercent);
