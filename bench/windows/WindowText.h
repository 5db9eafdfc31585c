// What a control of a window shows, for the windows' benchmarks to wait for.
#pragma once

#include <string>

#include "mfc/AfxWin.h"

inline std::wstring TextOf(const CWnd& control) {
    std::wstring text;
    control.GetWindowText(text);
    return text;
}
