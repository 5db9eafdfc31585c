// Menus: built from the resources, appended to, and shown as popups.
#include "user32/detail/Menus.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <unordered_set>

#include "mfc/Menu.h"
#include "mfc/Wnd.h"
#include "user32/detail/ModalLoops.h"
#include "user32/detail/NativeWindow.h"
#include "user32/detail/PopupMenus.h"

namespace tovisk::user32::detail {

namespace {

// Keeps menus as trees of heap-allocated HMENU__ nodes whose addresses serve as the handles. This
// set holds the nodes created and not yet destroyed, and the menu functions look a handle up in it
// before they follow the pointer. Trees are built from resource templates or by appending, and are
// copied into a temporary QMenu when shown; the command chosen goes back to the caller or is
// posted to the owner. CMenu wraps a handle and records whether it must destroy it. The set itself
// is never freed, so menus destroyed during exit still find it.
std::unordered_set<HMENU>& LiveMenus() {
    static auto* menus = new std::unordered_set<HMENU>;
    return *menus;
}

HMENU BuildMenu(std::span<const mfc::MenuItemTemplate> items) {
    HMENU menu = NewMenu();
    for (const mfc::MenuItemTemplate& item : items) {
        // Tested before the text, so that a submenu without a caption is not taken for a
        // separator.
        if (!item.popup.empty()) {
            menu->items.push_back(
                {MF_STRING, 0, item.text != nullptr ? item.text : L"", BuildMenu(item.popup)});
        } else if (item.text == nullptr) {
            menu->items.push_back({MF_SEPARATOR, 0, L""});
        } else {
            menu->items.push_back({MF_STRING, item.command, item.text});
        }
    }
    return menu;
}

void FillQMenu(QMenu& target, HMENU menu, UINT& chosen) {
    for (const HMENU__::Item& item : menu->items) {
        // MF_STRING is zero and cannot be tested for: submenus are told by their pointer,
        // separators by their flag, and what remains is a command.
        if (item.popup != nullptr) {
            FillQMenu(*target.addMenu(QString::fromStdWString(item.text)), item.popup, chosen);
        } else if ((item.flags & MF_SEPARATOR) != 0) {
            target.addSeparator();
        } else {
            const UINT id = static_cast<UINT>(item.id);
            // Holds a reference to the caller's variable, which submenus share, so it must last as
            // long as the menu can be triggered.
            QObject::connect(target.addAction(QString::fromStdWString(item.text)), &QAction::triggered,
                             [&chosen, id] { chosen = id; });
        }
    }
}

// Shows the menu as a popup with its corner where `flags` put it, and returns the command chosen.
UINT ShowMenu(HMENU menu, UINT flags, int x, int y) {
    if (EndsAtOnce(nullptr)) {
        return 0;
    }
    QMenu popup;
    UINT chosen = 0;
    FillQMenu(popup, menu, chosen);
    // The size is known only once the items are in. For a menu 80 wide and x = 100, the left edge
    // is 20 right-aligned, 60 centred and 100 otherwise.
    const QSize size = popup.sizeHint();
    const int left = (flags & TPM_RIGHTALIGN) != 0    ? x - size.width()
                     : (flags & TPM_CENTERALIGN) != 0 ? x - size.width() / 2
                                                      : x;
    const int top = (flags & TPM_BOTTOMALIGN) != 0    ? y - size.height()
                    : (flags & TPM_VCENTERALIGN) != 0 ? y - size.height() / 2
                                                      : y;
    // Declared after the popup and so destroyed before it, as its callback refers to the popup.
    const ModalLoopScope running(nullptr, [&popup] { popup.close(); });
    popup.exec(QPoint(left, top));
    // Still 0 if the popup was closed without a choice.
    return chosen;
}

}  // namespace

// When set, this answers TrackPopupMenu in place of a popup on the screen.
PopupMenuAnswer& CurrentPopupMenuAnswer() {
    static PopupMenuAnswer answer;
    return answer;
}

HMENU NewMenu() {
    auto* menu = new HMENU__;
    LiveMenus().insert(menu);
    return menu;
}

void DestroyMenuTree(HMENU menu) {
    // Leaving the set comes first: a handle already destroyed is no longer found there, so its
    // memory is not touched again.
    if (menu == nullptr || LiveMenus().erase(menu) == 0) {
        return;
    }
    for (const HMENU__::Item& item : menu->items) {
        // Submenus go with their parent, and handles to them stop being live. Plain items pass
        // null, which is ignored.
        DestroyMenuTree(item.popup);
    }
    delete menu;
}

bool IsLiveMenu(HMENU menu) {
    return menu != nullptr && LiveMenus().contains(menu);
}

}  // namespace tovisk::user32::detail

namespace detail = tovisk::user32::detail;

HMENU LoadMenuW(HINSTANCE /*instance*/, LPCWSTR name) {
    const tovisk::mfc::ResourceModule* module = tovisk::mfc::GetResourceModule();
    if (module == nullptr) {
        return nullptr;
    }
    // The name carries a number in its low 16 bits and is not read as text: MAKEINTRESOURCEW(130)
    // gives 130 here.
    const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name) & 0xFFFF);
    const auto found = std::find_if(module->menus.begin(), module->menus.end(),
                                    [id](const tovisk::mfc::MenuTemplate& menu) { return menu.id == id; });
    // Each successful call builds a new tree, which the caller has to destroy.
    return found != module->menus.end() ? detail::BuildMenu(found->items) : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (!detail::IsLiveMenu(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) {
        return nullptr;
    }
    // Null for a command or separator. A submenu still belongs to its parent's tree.
    return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
    return detail::IsLiveMenu(menu) ? static_cast<int>(menu->items.size()) : -1;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
    if (!detail::IsLiveMenu(menu)) {
        return FALSE;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        menu->items.push_back({MF_SEPARATOR, 0, L""});
    } else {
        menu->items.push_back({MF_STRING, id, text != nullptr ? text : L""});
    }
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    if (!detail::IsLiveMenu(menu)) {
        return FALSE;
    }
    detail::DestroyMenuTree(menu);
    return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    detail::NativeWindow* native = detail::NativeOf(window);
    if (native == nullptr || !native->IsTopLevel() || (native->style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    if (revert != FALSE) {
        detail::DestroyMenuTree(native->systemMenu);
        // Must be cleared with the tree, or the next call would hand out a dead handle instead of
        // starting an empty menu.
        native->systemMenu = nullptr;
        return nullptr;
    }
    // Made on first request and kept with the window, so items appended to it are there at the
    // next call.
    if (native->systemMenu == nullptr) {
        native->systemMenu = detail::NewMenu();
    }
    return native->systemMenu;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner,
                    LPCRECT /*reserved2*/) {
    if (!detail::IsLiveMenu(menu) || ::IsWindow(owner) == FALSE) {
        return FALSE;
    }
    const detail::PopupMenuAnswer& answer = detail::CurrentPopupMenuAnswer();
    const UINT chosen = answer ? answer(detail::PopupMenuRequest{menu, flags, {x, y}, owner})
                               : detail::ShowMenu(menu, flags, x, y);
    // The caller gets the command itself and no message is posted: choosing 130 returns 130, and
    // dismissing the menu returns 0.
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen != 0) {
        ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return chosen != 0 ? TRUE : FALSE;
}

CMenu::~CMenu() {
    if (m_bOwned) {
        DestroyMenu();
    }
}

BOOL CMenu::LoadMenu(UINT id) {
    return Attach(::LoadMenuW(nullptr, MAKEINTRESOURCEW(static_cast<int>(id))));
}

BOOL CMenu::Attach(HMENU menu) {
    // Refusing a second handle keeps the first from being lost; on failure the caller still owns
    // the one it passed.
    if (menu == nullptr || m_hMenu != nullptr) {
        return FALSE;
    }
    m_hMenu = menu;
    m_bOwned = true;
    return TRUE;
}

HMENU CMenu::Detach() {
    // Pointers handed out by GetSubMenu die here, so they must not be used after a detach or
    // destroy.
    m_views.clear();
    // With the handle null, the destructor has nothing to destroy even though m_bOwned stays set.
    return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::DestroyMenu() {
    const HMENU menu = Detach();
    return menu != nullptr ? ::DestroyMenu(menu) : FALSE;
}

CMenu* CMenu::GetSubMenu(int position) {
    const HMENU sub = ::GetSubMenu(m_hMenu, position);
    if (sub == nullptr) {
        return nullptr;
    }
    // One view is kept per submenu, so asking again returns the same pointer. It stays valid as
    // the vector grows, because the views are allocated separately.
    for (const auto& view : m_views) {
        if (view->m_hMenu == sub) {
            return view.get();
        }
    }
    auto view = std::make_unique<CMenu>();
    view->m_hMenu = sub;
    // The parent's tree owns the submenu, so the view's destructor must leave it alone.
    view->m_bOwned = false;
    m_views.push_back(std::move(view));
    return m_views.back().get();
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) {
    return ::AppendMenuW(m_hMenu, flags, id, text);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
}
