// For implementers inside the framework: the test seam that answers popup menus instead of a person.
#pragma once

#include <functional>

#include "user32/User32.h"

namespace tovisk::user32::detail {

struct PopupMenuRequest {
    HMENU menu;
    UINT flags;
    POINT position;  // as asked, in screen pixels
    HWND owner;
};

// Returns the command chosen, 0 for none.
using PopupMenuAnswer = std::function<UINT(const PopupMenuRequest& request)>;

PopupMenuAnswer& CurrentPopupMenuAnswer();

}  // namespace tovisk::user32::detail
