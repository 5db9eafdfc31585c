#include <string>

#include "dialup/Dialup.h"
#include "ras/SystemBus.h"

std::wstring DialErrorText(DWORD error) {
    WCHAR text[256];
    if (RasGetErrorStringW(error, text, 256) == 0) {
        // The usual holder of a stick's ports on a desktop, and the cure is known.
        if (error == ERROR_PORT_NOT_AVAILABLE &&
            tovisk::ras::SystemBusHasOwner("org.freedesktop.ModemManager1")) {
            return std::wstring(text) +
                   L". ModemManager is running: install the udev rule that makes it leave "
                   L"the stick alone (see the README), then plug the stick in again";
        }
        return text;
    }
    // A person still needs something to look up, so the code itself is shown.
    return L"Error " + std::to_wstring(error);
}
