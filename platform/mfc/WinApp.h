// The application object and the program's entry. The program defines one global object of a class
// derived from CWinApp (or CWinAppEx); AfxWinMain starts the GUI, runs its InitInstance, then
// Run when InitInstance returned TRUE, then ExitInstance, whose result becomes the exit status.
#pragma once

#include <string>

#include "mfc/CmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // No effect: the system keeps no settings.
    void SetRegistryKey(LPCWSTR key);
    // Loads an icon of the program's resources.
    HICON LoadIcon(UINT id) const;
    // The default handler of the Help command; the program has no help to show.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    // The title of the application's message boxes: the name given, else the product name of the
    // version block.
    std::wstring m_appName;
};

class CWinAppEx : public CWinApp {
public:
    using CWinApp::CWinApp;
};

// The application object, or null when none exists.
CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// Runs the application object: creates the GUI (Qt) application on the calling thread, then the
// object's InitInstance, Run and ExitInstance. Returns ExitInstance's result.
int AfxWinMain(int argc, char** argv);

// Sockets at version 1.1, as the framework's start-up asks for them: FALSE when the library cannot
// start or does not give exactly 1.1 (the last error is then WSAVERNOTSUPPORTED).
BOOL AfxSocketInit();
// No effect: no dialog hosts an ActiveX control.
void AfxEnableControlContainer();
// A box with the string resource `promptId`, titled with the application's name.
int AfxMessageBox(UINT promptId, UINT type = MB_OK);

// The standard Help command.
inline constexpr UINT ID_HELP = 0xE146;
