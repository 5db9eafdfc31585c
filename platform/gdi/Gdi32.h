// Text drawing on a device context: fonts, colours and DrawTextW.
#pragma once

#include "gdi/WinDef.h"

struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
// A font is a drawing object: SelectObject puts it into a context, DeleteObject frees it.
using HFONT = HGDIOBJ;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD OUT_CHARACTER_PRECIS = 2;
inline constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
inline constexpr DWORD CLIP_CHARACTER_PRECIS = 1;
inline constexpr DWORD DEFAULT_QUALITY = 0;

// height > 0 asks for that cell height (ascent plus descent) in pixels, height < 0 for that
// character height, 0 for the default. A face this machine lacks falls back to the system's
// sans-serif face. Width, escapement, orientation, charset, precision, quality and pitch are taken
// as given and not used.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
// Puts a font into the context and returns the one it held; null (and no change) for a null object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a font that no context holds any more.
BOOL DeleteObject(HGDIOBJ object);

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
COLORREF SetTextColor(HDC dc, COLORREF color);

// Text is always drawn over what lies beneath it; OPAQUE is accepted and recorded but paints no
// background.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// Draws `count` characters of `text` (all up to the NUL when count is -1) inside `rect`, clipped to
// it unless DT_NOCLIP. Without DT_NOPREFIX an ampersand marks the next character as a mnemonic and
// "&&" draws one ampersand. Returns the height of the text drawn, 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
