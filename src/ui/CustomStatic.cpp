#include "ui/CustomStatic.h"

BEGIN_MESSAGE_MAP(CCustomStatic, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCustomStatic::CCustomStatic()
    : m_textColor(RGB(0, 0, 0)),
      m_fontName(L"Segoe UI"),
      m_fontHeight(15),
      m_fontWeight(FW_NORMAL),
      m_bItalic(FALSE),
      m_bCenter(FALSE),
      m_bRight(FALSE),
      m_bLeft(TRUE) {}

CCustomStatic::~CCustomStatic() = default;

void CCustomStatic::SetText(LPCWSTR text) {
    const std::wstring_view given = text != nullptr ? text : L"";
    // A status report often repeats what the label shows: nothing to wipe and nothing to repaint.
    // A label whose template text was never wiped is given its first text all the same.
    if (given == m_text && GetWindowTextLength() == 0) {
        return;
    }
    SetWindowText(L"");
    m_text = given;
    InvalidateRect(nullptr, TRUE);
    SetAccessibleName(m_text.c_str());
}

void CCustomStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);

    UINT alignment = DT_LEFT;
    if (m_bCenter) {
        alignment = DT_CENTER;
    } else if (m_bRight) {
        alignment = DT_RIGHT;
    }
    const UINT format = alignment | DT_WORDBREAK | DT_NOPREFIX;

    dc.SetTextColor(m_textColor);
    // A font is made for every paint: the fields may change between paints, and nothing is kept.
    HFONT font =
        CreateFontW(m_fontHeight, 0, 0, 0, m_fontWeight, m_bItalic, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, m_fontName.c_str());
    HGDIOBJ previous = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &client, format);
    dc.SelectObject(previous);
    DeleteObject(font);
}

BOOL CCustomStatic::OnEraseBkgnd(CDC* dc) {
    return CWnd::OnEraseBkgnd(dc);
}
