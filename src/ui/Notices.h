// The desktop notifications the window gives beside its boxes: a connection that came up or was
// ended by the network or the stick, a stick pulled out or plugged in, a SIM that wants its PIN.
// They reach the desktop through the tray icon's balloon (CTrayIcon::ShowBalloon). The texts are
// built apart from the window, so that they can be read without one.
#pragma once

#include <string>

#include "win32/SysTime.h"

class CTrayIcon;

struct Notice {
    std::wstring title;
    std::wstring text;
};

// "Connected": the profile, the operator and the network type, those the window knows.
Notice ConnectedNotice(const std::wstring& profile, const std::wstring& networkOperator,
                       const std::wstring& networkType);
// "Connection ended": how long it lasted and what went through it.
Notice ConnectionEndedNotice(const SYSTEMTIME& start, const SYSTEMTIME& end, LONGLONG received,
                             LONGLONG sent);
Notice ModemRemovedNotice();
Notice ModemFoundNotice(const std::wstring& port);
Notice SimPinNotice();
// A stick that came but is no modem yet: the line discovery gives for it.
Notice UnreadyStickNotice(const std::wstring& line);

// Through the tray icon, when there is one.
void ShowNotice(CTrayIcon* tray, const Notice& notice);
