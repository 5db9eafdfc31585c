// The program's entry through the application object, and the application's calls that need the GUI.
#include <cstdio>

#include "mfc/ResourceData.h"
#include "mfc/WinApp.h"
#include "user32/Session.h"
#include "win32/Messages.h"

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        std::fprintf(stderr, "tovisk: the program has no application object\n");
        return 1;
    }
    tovisk::user32::CFrameworkSession session(argc, argv, tovisk::user32::CFrameworkSession::Boxes::Shown);
    if (app->InitInstance() != FALSE) {
        app->Run();
    }
    return app->ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(static_cast<int>(id)));
}

int AfxMessageBox(UINT promptId, UINT type) {
    wchar_t text[1024];
    ::LoadStringW(AfxGetResourceHandle(), promptId, text, 1024);
    CWinApp* app = AfxGetApp();
    std::wstring caption = app != nullptr ? app->m_appName : std::wstring();
    const tovisk::mfc::ResourceModule* module = tovisk::mfc::GetResourceModule();
    if (caption.empty() && module != nullptr && module->version != nullptr &&
        module->version->productName != nullptr) {
        caption = module->version->productName;
    }
    return ::MessageBoxW(nullptr, text, caption.empty() ? nullptr : caption.c_str(), type);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* request) {
    // Qt's widgets need no registration; the record is checked as the platform checks it.
    return request != nullptr && request->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
