// The application object's life and the framework's start-up calls that need no screen.
#include "mfc/WinApp.h"

#include "mfc/ResourceData.h"
#include "mfc/WinSock.h"
#include "win32/Errors.h"

namespace {

CWinApp* g_pApp = nullptr;
bool g_socketsStarted = false;

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) {
    // A std::wstring cannot be assigned from a null pointer; without a name it stays empty.
    if (appName != nullptr) {
        m_appName = appName;
    }
    g_pApp = this;
}

CWinApp::~CWinApp() {
    // A later application object may have taken the slot, and its registration must survive this
    // one's end.
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    return 0;
}

int CWinApp::ExitInstance() {
    if (g_socketsStarted) {
        // Cleared first, so a second ExitInstance does not release the same start-up again.
        g_socketsStarted = false;
        WSACleanup();
    }
    return 0;
}

void CWinApp::SetRegistryKey(LPCWSTR /*key*/) {}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() {
    return g_pApp;
}

HINSTANCE AfxGetInstanceHandle() {
    return nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return nullptr;
}

BOOL AfxSocketInit() {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        SetLastError(WSAVERNOTSUPPORTED);
        return FALSE;
    }
    if (data.wVersion != MAKEWORD(1, 1)) {
        // The start-up itself succeeded, so it is released here; g_socketsStarted stays unset and
        // ExitInstance will not repeat it.
        WSACleanup();
        SetLastError(WSAVERNOTSUPPORTED);
        return FALSE;
    }
    g_socketsStarted = true;
    return TRUE;
}

void AfxEnableControlContainer() {}
