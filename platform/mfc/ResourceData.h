// The program's resources as data compiled into it: dialog templates, menus, string table, icons and
// the version block. The program hands its table to the framework once, before any window exists
// (SetResourceModule); LoadStringW, LoadIconW, LoadMenuW and the dialogs read from it.
//
// Rectangles of dialog templates are in dialog units; the framework maps them to pixels.
#pragma once

#include <cstddef>
#include <span>

#include "win32/Types.h"

// Window styles a template may carry. The framework reads them; values are this layer's own.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD DS_MODALFRAME = 0x00000080u;
inline constexpr DWORD DS_SETFONT = 0x00000040u;
inline constexpr DWORD DS_FIXEDSYS = 0x00000008u;

inline constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000u;

// Control styles, read by the control kind they belong to.
inline constexpr DWORD SS_LEFT = 0x0000u;
inline constexpr DWORD SS_CENTER = 0x0001u;
inline constexpr DWORD SS_RIGHT = 0x0002u;
inline constexpr DWORD ES_PASSWORD = 0x0020u;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080u;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003u;
inline constexpr DWORD CBS_SORT = 0x0100u;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004u;
inline constexpr DWORD DTS_RIGHTALIGN = 0x0020u;
inline constexpr DWORD LVS_REPORT = 0x0001u;

namespace tovisk::mfc {

enum class ControlKind {
    Static,
    Icon,  // a static control showing an icon resource (`iconId`)
    PushButton,
    DefPushButton,
    GroupBox,
    Edit,
    ComboBox,
    DateTimePicker,
    ListView,
};

struct ControlTemplate {
    int id;  // -1 for controls nobody addresses (IDC_STATIC)
    ControlKind kind;
    const wchar_t* text;
    short x, y, cx, cy;                          // dialog units
    DWORD style;                                 // WS_* | the kind's own styles; WS_CHILD is implied
    std::span<const wchar_t* const> items = {};  // initial items of a combo box, in order
    int iconId = 0;                              // ControlKind::Icon only
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    short cx, cy;  // dialog units
    const wchar_t* fontFace;
    int fontPoints;
    DWORD style;
    DWORD exStyle;
    std::span<const ControlTemplate> controls;
};

struct MenuItemTemplate {
    UINT command;                                  // 0 for a separator or a popup
    const wchar_t* text;                           // null for a separator
    std::span<const MenuItemTemplate> popup = {};  // the items of a sub-menu
};

struct MenuTemplate {
    int id;
    std::span<const MenuItemTemplate> items;  // the menu bar's entries, usually popups
};

struct StringResource {
    UINT id;
    const wchar_t* text;
};

// A 16x16 (or larger) picture, kept as the bytes of a PNG file.
struct IconResource {
    int id;
    std::span<const unsigned char> png;
};

struct VersionBlock {
    WORD fileVersion[4];
    WORD productVersion[4];
    const wchar_t* companyName;
    const wchar_t* fileDescription;
    const wchar_t* productName;
    const wchar_t* internalName;
    const wchar_t* originalFilename;
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuTemplate> menus;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
    const VersionBlock* version;
};

// Makes `module` the resources every later load reads; it must outlive every window.
void SetResourceModule(const ResourceModule* module);
const ResourceModule* GetResourceModule();

}  // namespace tovisk::mfc
