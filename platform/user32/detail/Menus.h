// For implementers inside the framework: menus as trees of items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "user32/User32.h"

struct HMENU__ {
    struct Item {
        UINT flags;  // MF_STRING or MF_SEPARATOR; a popup has its sub-menu
        UINT_PTR id;
        std::wstring text;
        HMENU popup = nullptr;  // owned
    };
    std::vector<Item> items;
};

namespace tovisk::user32::detail {

HMENU NewMenu();
// Frees the menu and its sub-menus; null does nothing.
void DestroyMenuTree(HMENU menu);
// True for a menu made here and not yet destroyed (a sub-menu included).
bool IsLiveMenu(HMENU menu);

}  // namespace tovisk::user32::detail
