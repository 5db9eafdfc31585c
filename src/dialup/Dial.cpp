#include <string.h>

#include <algorithm>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "ras/PppdRas.h"
#include "setupapi/ModemPort.h"
#include "win32/Messages.h"
#include "win32/Text.h"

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
    // Dialled when the peer file names a port the stick no longer has.
    tovisk::ras::pppd::SetModemPort(
        tovisk::win32::ToUtf8(tovisk::setupapi::ModemPortForControlPort(DialControlPort())));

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

    // The file and line to mend when the dial is refused; the port dialled in place of the peer
    // file's when it started.
    const std::wstring note = tovisk::ras::pppd::LastDialNote();
    if (result != 0) {
        const std::wstring text = DialErrorText(result) + (note.empty() ? L"" : L"\n\n" + note);
        MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK);
        g_bDialing = FALSE;
        return 0;
    }
    if (!note.empty()) {
        CLog::Instance()->Write(L"Info : " + note + L"\n");
    }
    return 1;
}
