#include "app/MyToviskApp.h"

#include "base/Log.h"
#include "res/resource.h"
#include "ui/MyToviskDlg.h"
#include "win32/Text.h"

BEGIN_MESSAGE_MAP(CMyToviskApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

// Version 1, no debug callback, background thread and external codecs as they come.
CMyToviskApp::CMyToviskApp() : m_gdiplusStartupInput() {}

BOOL CMyToviskApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinAppEx::InitInstance();

    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);

    if (!AfxSocketInit()) {
        AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
        return FALSE;
    }

    // The program runs without its log, but the person using it should know there is none.
    if (const std::string& failure = CLog::Instance()->OpenFailure(); !failure.empty()) {
        const std::wstring text = L"Cannot open the log file " + tovisk::win32::FromUtf8(failure) +
                                  L".\nEvents are not being logged.";
        ::MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK);
    }

    AfxEnableControlContainer();
    SetRegistryKey(L"Local AppWizard-Generated Applications");

    CMyToviskDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The window is gone and its object goes with this scope.
    m_pMainWnd = nullptr;
    return FALSE;
}

int CMyToviskApp::ExitInstance() {
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    return CWinAppEx::ExitInstance();
}
