#include <string.h>

#include <algorithm>

#include "dialup/Dialup.h"
#include "win32/Messages.h"

namespace {

template <std::size_t N>
void CopyField(const std::wstring& text, WCHAR (&field)[N]) {
    std::copy_n(text.data(), std::min(text.size(), N - 1), field);
}

// The record's fields hold 256 characters; a longer text would be cut into another name or a
// wrong password, so it is refused before anything starts.
bool FitsRecord(const std::wstring& entryName, const std::wstring& userName, const std::wstring& password) {
    return entryName.size() <= RAS_MaxEntryName && userName.size() <= UNLEN && password.size() <= PWLEN;
}

}  // namespace

// The three texts come by value, as the system passes them; the password copy is wiped here.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int Dial(std::wstring entryName, std::wstring userName, std::wstring password) {
    if (!FitsRecord(entryName, userName, password)) {
        explicit_bzero(password.data(), password.size() * sizeof(wchar_t));
        MessageBoxW(nullptr, L"Entry name, user name or password is too long", L"Error", MB_OK);
        return 0;
    }
    g_bDialing = TRUE;

    RASDIALPARAMSW parameters{};
    parameters.dwSize = sizeof(RASDIALPARAMSW);
    CopyField(entryName, parameters.szEntryName);
    CopyField(userName, parameters.szUserName);
    CopyField(password, parameters.szPassword);
    CopyField(L"", parameters.szDomain);
    const DWORD result =
        RasDialW(nullptr, nullptr, &parameters, 0, reinterpret_cast<LPVOID>(&RasDialCallback), &g_hRasConn);
    // The password goes to the service only; no copy of it stays behind here.
    explicit_bzero(&parameters, sizeof parameters);
    explicit_bzero(password.data(), password.size() * sizeof(wchar_t));

    if (result != 0) {
        MessageBoxW(nullptr, DialErrorText(result).c_str(), L"Error", MB_OK);
        g_bDialing = FALSE;
        return 0;
    }
    return 1;
}
