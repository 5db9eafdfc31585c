/*
 * Compares the tray menu, the string table and the version block of the resource module with
 * values written out here, and checks that no number is used twice within one kind of resource.
 * The menu and string tables are compared in length as well as content, so an added entry fails
 * until it is listed. Texts are turned into std::wstring first, because comparing the pointers
 * would compare addresses.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/ResourceLookup.h"

namespace {

using tovisk::mfc::MenuItemTemplate;

struct MenuRow {
    // 0 for a separator, and compared like any other command.
    UINT command;
    const wchar_t* text;  // null for a separator
};

TEST(TrayMenu, OnePopupTrayWithTheCommandsInOrder) {
    const auto* menu = FindResource(ToviskResources()->menus, IDR_TRAY_MENU);
    ASSERT_NE(menu, nullptr);
    // The first item is read next, so the test must stop if there is none. The commands are not at
    // this level but in that item's popup.
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(std::wstring(menu->items[0].text), L"Tray");

    const std::vector<MenuRow> expected = {
        {ID_TRAY_SHOW, L"Show"},
        {0, nullptr},
        {ID_TRAY_TRAFFIC, L"Traffic"},
        {ID_TRAY_HISTORY, L"History"},
        {ID_TRAY_NEW_PROFILE, L"New Profile..."},
        {ID_TRAY_ABOUT, L"About..."},
        {0, nullptr},
        {ID_TRAY_EXIT, L"Exit"},
    };
    const auto popup = menu->items[0].popup;
    // The loop uses one index for both lists, so different lengths have to end the test here.
    ASSERT_EQ(popup.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i);
        EXPECT_EQ(popup[i].command, expected[i].command);
        if (expected[i].text == nullptr) {
            EXPECT_EQ(popup[i].text, nullptr);
        } else {
            // A std::wstring must not be built from a null pointer, so this check has to come
            // before the comparison.
            ASSERT_NE(popup[i].text, nullptr);
            EXPECT_EQ(std::wstring(popup[i].text), expected[i].text);
        }
        // An entry with a popup of its own would be a submenu, and none is expected.
        EXPECT_TRUE(popup[i].popup.empty());
    }
}

TEST(StringTable, HoldsTheProgramsTexts) {
    const std::vector<std::pair<UINT, std::wstring>> expected = {
        {IDS_ABOUTBOX, L"&About Tovisk..."},
        {IDP_SOCKETS_INIT_FAILED, L"Windows sockets initialization failed."},
        {IDS_DISCONNECTED, L"Disconnected"},
        {IDS_UMTS, L"UMTS"},
        {IDS_ZERO_PERCENT, L"0%"},
    };
    const auto strings = ToviskResources()->strings;
    // The loop only proves that the listed strings exist; the count reveals one that is not
    // listed.
    EXPECT_EQ(strings.size(), expected.size());
    for (const auto& [id, text] : expected) {
        const auto* found = FindResource(strings, id);
        ASSERT_NE(found, nullptr) << "string " << id;
        EXPECT_EQ(std::wstring(found->text), text);
    }
}

TEST(VersionBlock, NamesTovisk1001) {
    const auto* version = ToviskResources()->version;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::vector<WORD>(std::begin(version->fileVersion), std::end(version->fileVersion)),
              (std::vector<WORD>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<WORD>(std::begin(version->productVersion), std::end(version->productVersion)),
              (std::vector<WORD>{1, 0, 0, 1}));
    EXPECT_EQ(std::wstring(version->companyName), L"Tovisk");
    EXPECT_EQ(std::wstring(version->fileDescription), L"Tovisk");
    EXPECT_EQ(std::wstring(version->productName), L"Tovisk");
    EXPECT_EQ(std::wstring(version->internalName), L"tovisk");
    EXPECT_EQ(std::wstring(version->originalFilename), L"tovisk");
}

// A loader takes the first resource of a number, so a second one would never be seen.
template <typename T>
void ExpectNumbersUnique(std::span<const T> table, const char* kind) {
    std::set<long> seen;
    for (const T& item : table) {
        // insert tells in second whether the number was new, so a repeated one fails while the
        // loop goes on to find others.
        EXPECT_TRUE(seen.insert(item.id).second) << kind << " " << item.id << " appears twice";
    }
}

TEST(ResourceModule, EachNumberOnceWithinItsKind) {
    const auto* module = ToviskResources();
    // Each table is checked on its own, so the same number may occur in two kinds.
    ExpectNumbersUnique(module->dialogs, "dialog");
    ExpectNumbersUnique(module->menus, "menu");
    ExpectNumbersUnique(module->strings, "string");
    ExpectNumbersUnique(module->icons, "icon");
}

}  // namespace
