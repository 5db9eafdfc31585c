#include <string>

#include "dialup/Dialup.h"

std::wstring DialErrorText(DWORD error) {
    WCHAR text[256];
    if (RasGetErrorStringW(error, text, 256) == 0) {
        return text;
    }
    // A person still needs something to look up, so the code itself is shown.
    return L"Error " + std::to_wstring(error);
}
