// The main window's text label: a static control of the dialog, taken over through data exchange,
// that paints its own text with its own font, weight, colour and alignment on a transparent
// background. The owner sets the style fields directly and changes the text with SetText; the
// control's template text is never painted.
#pragma once

#include <string>

#include "mfc/AfxWin.h"

class CCustomStatic : public CWnd {
public:
    CCustomStatic();
    ~CCustomStatic() override;

    // Clears the control's window text (which wipes the old text off the screen), keeps `text`
    // (null counts as empty) and repaints the whole label. Assistive technology reads the new text.
    void SetText(LPCWSTR text);

    COLORREF m_textColor;
    std::wstring m_fontName;
    std::wstring m_text;
    LONG m_fontHeight;  // > 0: cell height in pixels
    LONG m_fontWeight;
    BYTE m_bItalic;
    BYTE m_bCenter;
    BYTE m_bRight;
    BYTE m_bLeft;  // never read: left is what remains when neither other flag is set

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()
};
