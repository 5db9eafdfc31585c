#include "app/MyToviskApp.h"

#include "res/resource.h"
#include "ui/MyToviskDlg.h"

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
