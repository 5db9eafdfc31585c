// The application object: prepares common controls, GDI+ and sockets, runs the main window modally,
// and shuts GDI+ down when the window has closed. The whole life of the program is InitInstance.
#pragma once

#include "gdi/Gdiplus.h"
#include "mfc/AfxWin.h"

class CMyToviskApp : public CWinAppEx {
public:
    CMyToviskApp();

    // Always FALSE: the program has no loop of its own beyond the main window's.
    BOOL InitInstance() override;
    int ExitInstance() override;

    Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
    ULONG_PTR m_gdiplusToken = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
