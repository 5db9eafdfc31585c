// The resource table: the dialogs, the tray menu, the string table and the version block.
//
// The Windows build also carried a manifest (version 6 common controls, run as the invoking user,
// DPI aware). Nothing on Linux reads one: Qt's high-DPI handling gives the DPI awareness, and the
// controls look however Qt draws them.
#include "res/Resources.h"

#include "res/ResourceParts.h"
#include "res/resource.h"

namespace tovisk::res {
namespace {

using mfc::MenuItemTemplate;

constexpr MenuItemTemplate kSeparator = {0, nullptr};

constexpr MenuItemTemplate kTrayItems[] = {
    {ID_TRAY_SHOW, L"Show"},
    kSeparator,
    {ID_TRAY_TRAFFIC, L"Traffic"},
    {ID_TRAY_HISTORY, L"History"},
    {ID_TRAY_NEW_PROFILE, L"New Profile..."},
    {ID_TRAY_ABOUT, L"About..."},
    kSeparator,
    {ID_TRAY_EXIT, L"Exit"},
};
constexpr MenuItemTemplate kTrayBar[] = {{0, L"Tray", kTrayItems}};

constexpr mfc::MenuTemplate kMenus[] = {{IDR_TRAY_MENU, kTrayBar}};

// 201 to 203 are the start-up texts of three labels; nothing loads them, the template texts serve.
constexpr mfc::StringResource kStrings[] = {
    {IDS_ABOUTBOX, L"&About Tovisk..."}, {IDP_SOCKETS_INIT_FAILED, L"Windows sockets initialization failed."},
    {IDS_DISCONNECTED, L"Disconnected"}, {IDS_UMTS, L"UMTS"},
    {IDS_ZERO_PERCENT, L"0%"},
};

constexpr mfc::VersionBlock kVersion = {
    {1, 0, 0, 1}, {1, 0, 0, 1}, L"Tovisk", L"Tovisk", L"Tovisk", L"tovisk", L"tovisk",
};

}  // namespace
}  // namespace tovisk::res

// Built on first call, so a caller from another file's start-up code never finds it unfilled.
const tovisk::mfc::ResourceModule* ToviskResources() {
    using namespace tovisk::res;
    static const tovisk::mfc::DialogTemplate dialogs[] = {
        AboutDialogTemplate(),   MainDialogTemplate(),   TrafficDialogTemplate(),
        HistoryDialogTemplate(), SimPinDialogTemplate(), NewProfileDialogTemplate(),
    };
    static const tovisk::mfc::ResourceModule module = {dialogs, kMenus, kStrings, Icons(), &kVersion};
    return &module;
}
