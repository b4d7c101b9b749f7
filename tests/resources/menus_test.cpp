// The menu bar 140 and the two pop-ups of MNU_POPUP: texts, ids, separators.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "resources/resource.h"

namespace {

constexpr int SEPARATOR = -1;

struct Item {
    std::string text;
    int id;  // SEPARATOR for a separator
};

// Reads the items by position. An item that cannot be read is reported and left out, so the list
// comes back shorter. A bad menu handle gives a count of -1 and so an empty list.
std::vector<Item> ItemsOf(HMENU menu)
{
    std::vector<Item> items;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        // Set up anew for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it found.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        // MIIM_TYPE fetches the type and the text together, and the type is what tells a separator
        // from a command.
        info.fMask = MIIM_TYPE | MIIM_ID;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, i, TRUE, &info)) {
            ADD_FAILURE() << "item " << i;
            continue;
        }
        // The id stored with a separator in the resource does not matter, so it is replaced by the
        // marker.
        int id = (info.fType & MFT_SEPARATOR) ? SEPARATOR : static_cast<int>(info.wID);
        items.push_back({text, id});
    }
    return items;
}

// A failed ASSERT here leaves only this function, so the caller still goes on to destroy its menu.
void ExpectItems(HMENU menu, const std::vector<Item>& expected)
{
    ASSERT_NE(menu, nullptr);
    std::vector<Item> actual = ItemsOf(menu);
    // The loop indexes both lists by the same i, so their lengths must agree first.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].id, expected[i].id) << "item " << i;
        if (expected[i].id != SEPARATOR) {
            EXPECT_EQ(actual[i].text, expected[i].text) << "item " << i;
        }
    }
}

struct PopupCase {
    const char* menuName;  // a resource name, or nullptr for menu 140
    int position;
    const char* title;
    std::vector<Item> items;
};

TEST(Menus, PopupsHoldTheirItemsInOrder)
{
    const PopupCase cases[] = {
        {nullptr, 0, "&Config",
         {{"&Find an event...\tCtrl+F", IDM_FIND}, {"", SEPARATOR}, {"&Options...", IDM_OPTIONS}, {"", SEPARATOR}, {"&Import calendar file...", IDM_IMPORT_CALENDAR},
          {"&Export calendar file...", IDM_EXPORT_CALENDAR}, {"&Subscriptions...", IDM_SUBSCRIPTIONS},
          {"", SEPARATOR}, {"E&xit", IDM_EXIT}}},
        {nullptr, 1, "&Help",
         {{"&Help Topics...", IDM_HELP_TOPICS}, {"", SEPARATOR}, {"&About Daymark...", IDM_ABOUT}}},
        {"MNU_POPUP", 0, "TRAY",
         {{"Restore", IDM_TRAY_RESTORE}, {"", SEPARATOR}, {"Help Topics", IDM_HELP_TOPICS},
          {"About Daymark", IDM_TRAY_ABOUT}, {"", SEPARATOR}, {"Exit", IDM_TRAY_EXIT}}},
        {"MNU_POPUP", 1, "WHAT", {{"What's this?", IDM_WHATS_THIS}}},
    };
    HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The menu bar is stored under a number, which MAKEINTRESOURCEA passes in place of a name.
        HMENU menu = c.menuName ? LoadMenuA(instance, c.menuName)
                                : LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetMenuItemCount(menu), 2);
        char title[64] = "";
        // Looked up by position, since an entry that opens a pop-up has no command id to find it
        // by.
        GetMenuStringA(menu, c.position, title, sizeof title, MF_BYPOSITION);
        EXPECT_STREQ(title, c.title);
        // GetSubMenu returns null when the entry opens no pop-up, and ExpectItems reports that.
        ExpectItems(GetSubMenu(menu, c.position), c.items);
        // A loaded menu that belongs to no window is not freed by the system until the program
        // ends. Destroying it takes its pop-ups along, so this comes after the items were read.
        DestroyMenu(menu);
    }
}

}  // namespace
