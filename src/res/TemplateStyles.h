// Styles the dialog templates share. Controls are visible unless a template says otherwise; the
// controls a user types into or clicks take part in tab navigation.
#pragma once

#include "mfc/ResourceData.h"

namespace tovisk::res {

// Every dialog names its font: "MS Shell Dlg" 8, which the framework maps to the desktop's face.
inline constexpr DWORD kDialogFont = DS_SETFONT | DS_FIXEDSYS;

inline constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
inline constexpr DWORD kRightLabel = WS_VISIBLE | SS_RIGHT;
inline constexpr DWORD kGroupBox = WS_VISIBLE;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
inline constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
inline constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST;

inline constexpr const wchar_t* kShellDlgFace = L"MS Shell Dlg";
inline constexpr int kShellDlgPoints = 8;

}  // namespace tovisk::res
