/*
 * Words one line for each stick that is not usable as a modem, and hands the same lines to the log
 * and to the caller.
 */
#include "modem/UnreadySticks.h"

#include "base/Log.h"
#include "setupapi/UsbSticks.h"
#include "win32/Text.h"

using tovisk::setupapi::UnreadyStick;

std::wstring UnreadyStickLine(const UnreadyStick& stick) {
    const std::wstring id = tovisk::win32::FromUtf8(stick.id);
    // A stick named "Stick" with id 1234:5678 gives "Stick (1234:5678)"; without a name the id
    // stands alone, with no brackets.
    std::wstring line = stick.name.empty() ? id : tovisk::win32::FromUtf8(stick.name) + L" (" + id + L")";
    line += L": ";
    switch (stick.kind) {
        case UnreadyStick::Kind::StorageMode:
            line +=
                L"the stick is still in storage mode: install usb-modeswitch, or it switches itself after a "
                L"while";
            break;
        case UnreadyStick::Kind::NetworkAdapter:
            line += L"works as a network adapter: no dial-up needed; SMS and USSD are not available";
            break;
    }
    return line;
}

std::vector<std::wstring> LogUnreadySticks() {
    std::vector<std::wstring> lines;
    for (const UnreadyStick& stick : tovisk::setupapi::ListUnreadySticks()) {
        lines.push_back(UnreadyStickLine(stick));
        // The line end is added for the log only; the returned lines have none.
        CLog::Instance()->Write(L"Info : " + lines.back() + L"\n");
    }
    return lines;
}
