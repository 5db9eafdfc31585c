/*
 * Describes a set of test resources as static tables and makes them the current module while a
 * TestResources object lives. The tables build on one another from the bottom up: items and
 * controls feed the dialogs and menus, which kModule gathers for the framework. They have static
 * storage, so the pointer handed to SetResourceModule doesn't depend on the object's lifetime.
 */
#include "support/TestResources.h"

#include "user32/User32.h"

namespace framework_test {

namespace {

using tovisk::mfc::ControlKind;

// Out of alphabetical order, while kCombo has CBS_SORT, so a sorted list (Alpha, Beta, Gamma) can
// be told from this one.
constexpr const wchar_t* kItems[] = {L"Beta", L"Alpha", L"Gamma"};

// A 2x2 red square.
constexpr unsigned char kRedPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f, 0xee, 0x03, 0xfd, 0x8b, 0x5f, 0x14,
    0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// kHidden has style 0 instead, so it starts invisible.
constexpr DWORD kChild = WS_VISIBLE;

// kPainted's text doesn't show once the control is bound to a CSolidLabel, whose OnPaint fills the
// area and draws no text.
const tovisk::mfc::ControlTemplate kControls[] = {
    {kGroup, ControlKind::GroupBox, L"Frame", 2, 2, 150, 100, kChild},
    {kLabel, ControlKind::Static, L"Label & text", 10, 10, 60, 8, kChild | SS_RIGHT},
    {kButton, ControlKind::PushButton, L"Go", 80, 10, 40, 14, kChild | WS_TABSTOP},
    {kEdit, ControlKind::Edit, L"", 10, 30, 60, 14, kChild | ES_AUTOHSCROLL},
    {kPassword, ControlKind::Edit, L"", 80, 30, 60, 14, kChild | ES_AUTOHSCROLL | ES_PASSWORD},
    {kCombo, ControlKind::ComboBox, L"", 10, 50, 60, 30, kChild | CBS_DROPDOWNLIST | CBS_SORT, kItems},
    {kDate, ControlKind::DateTimePicker, L"", 80, 50, 80, 15, kChild | DTS_LONGDATEFORMAT},
    {kList, ControlKind::ListView, L"", 10, 110, 150, 60, kChild | LVS_REPORT},
    {kPainted, ControlKind::Static, L"Template text", 10, 70, 60, 16, kChild},
    {kHidden, ControlKind::PushButton, L"?", 130, 10, 9, 6, 0},
};

// kLabel is used in both dialogs; a control's number need only be unique within its own dialog.
const tovisk::mfc::ControlTemplate kToolControls[] = {
    {kLabel, ControlKind::Static, L"Tool", 0, 0, 40, 8, kChild},
};

const tovisk::mfc::DialogTemplate kDialogs[] = {
    {kDialog, L"Framework test", 170, 180, L"MS Shell Dlg", 8,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, kControls},
    {kToolWindow, L"Tool", 60, 30, L"MS Shell Dlg", 8, WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT,
     WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED, kToolControls},
};

const tovisk::mfc::MenuItemTemplate kPopupItems[] = {
    {kCommandA, L"First"},
    {0, nullptr},
    {kCommandB, L"Second"},
};

const tovisk::mfc::MenuItemTemplate kMenuBar[] = {
    {0, L"Popup", kPopupItems},
};

const tovisk::mfc::MenuTemplate kMenus[] = {{kMenu, kMenuBar}};

const tovisk::mfc::StringResource kStrings[] = {{kString, L"A string"}};

const tovisk::mfc::IconResource kIcons[] = {{kIcon, kRedPng}};

const tovisk::mfc::VersionBlock kVersion = {
    {1, 2, 3, 4}, {1, 2, 3, 4}, L"Maker", L"Framework tests", L"Framework", L"test", L"test",
};

const tovisk::mfc::ResourceModule kModule = {kDialogs, kMenus, kStrings, kIcons, &kVersion};

}  // namespace

// The previous module has to be read before the new one is set, or the destructor would put
// kModule back.
TestResources::TestResources() : m_previous(tovisk::mfc::GetResourceModule()) {
    tovisk::mfc::SetResourceModule(&kModule);
}

// Nested objects must end in reverse order: if the outer one ended first, the inner one would then
// leave kModule as the current module.
TestResources::~TestResources() {
    tovisk::mfc::SetResourceModule(m_previous);
}

}  // namespace framework_test
