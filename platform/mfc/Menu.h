// Menus: loaded from the program's resources, or a window's system menu.
#pragma once

#include <memory>
#include <vector>

#include "user32/User32.h"

class CWnd;

class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds (sub-menus belong to their menu).
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL LoadMenu(UINT id);
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // A view of the popup at `position`, kept by this object; null when there is none.
    CMenu* GetSubMenu(int position);
    int GetMenuItemCount() const;
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
    // Shows the menu; the chosen command goes to `owner` as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

    HMENU m_hMenu = nullptr;

private:
    // Views of sub-menus, which do not own what they show.
    std::vector<std::unique_ptr<CMenu>> m_views;
    bool m_bOwned = true;
};
