// The two main-window templates: the template words as stored, and the
// window and its 43 controls as the platform creates them.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "resources/resource.h"

namespace {

struct DialogBox {
    int x, y, width, height;  // dialog units
};

// The day grid is given by the top left corner of its first button and one size for both width and
// height. In the first layout seven columns of 20 units from 12 end at 152, inside the frame,
// which ends at 158.
struct Layout {
    const char* name;
    DWORD style;
    DialogBox window;
    DialogBox close, previous, next, home, list, frame;
    int daySize, dayLeft, dayTop;
};

// Neither style word contains WS_VISIBLE, and the check that the new window is hidden rests on
// that.
const Layout Layouts[] = {
    {"DLG_CALENDAR", 0x86CA00C4, {19, 22, 165, 239},
     {91, 173, 68, 12}, {6, 173, 15, 12}, {23, 173, 15, 12}, {43, 173, 30, 12},
     {6, 189, 152, 43}, {6, 26, 152, 142}, 20, 12, 43},
    {"DLG_ALTCALENDAR", 0x80CA00C4, {20, 22, 287, 145},
     {208, 126, 74, 14}, {91, 123, 12, 12}, {104, 123, 12, 12}, {59, 123, 28, 12},
     {128, 27, 153, 92}, {5, 26, 117, 114}, 15, 11, 43},
};

// One table serves two checks: style is the word stored in the template, and the two fields with
// defaults turn it into what the live control reports.
struct Control {
    int id;
    const char* className;
    const char* text;
    DWORD style;
    DialogBox box;
    // What the platform changes at creation: the border of a 3-D dialog's
    // control becomes a client edge, and the list hides its scroll bar (and
    // with it the style bit) while its lines fit.
    DWORD removedStyle = 0;
    DWORD addedExStyle = 0;
};

// The controls in template order: the four buttons, the day buttons column
// by column, the list and the frame.
std::vector<Control> ExpectedControls(const Layout& layout)
{
    std::vector<Control> controls = {
        {IDC_CLOSE, "Button", "Close", 0x50010001, layout.close},
        {IDC_PREV_MONTH, "Button", "<", 0x50010000, layout.previous},
        {IDC_NEXT_MONTH, "Button", ">", 0x50010000, layout.next},
        {IDC_HOME, "Button", "Home", 0x50010000, layout.home},
    };
    // The template runs down each column while the ids run along the rows, so the column loop has
    // to be the outer one. Swapping the loops would keep the same buttons but break the
    // comparisons by position.
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 6; ++row) {
            int id = IDC_DAY_BASE + 1 + 7 * row + column;
            // Six rows of seven are more cells than there are buttons. With 37 buttons, row 5 has
            // ids for columns 0 and 1 (36 and 37 above the base), and column 2 would be 38 and is
            // left out.
            if (id > IDC_DAY_BASE + DAY_BUTTON_COUNT)
                continue;
            DialogBox box{layout.dayLeft + layout.daySize * column,
                          layout.dayTop + layout.daySize * row, layout.daySize, layout.daySize};
            controls.push_back({id, "Button", "", 0x5001000B, box});
        }
    }
    // The stored 0x50A00151 loses the border and scroll bar bits, so the live list box is expected
    // to report 0x50000151.
    controls.push_back({IDC_EVENT_LIST, "ListBox", "", 0x50A00151, layout.list,
                        WS_BORDER | WS_VSCROLL, WS_EX_CLIENTEDGE});
    // Unlike the other controls the frame is stored without WS_VISIBLE: its word starts with 4
    // where theirs start with 5.
    controls.push_back({IDC_GRID_FRAME, "Static", "", 0x40000007, layout.frame});
    return controls;
}

// Reads the plain dialog template as stored in this module.
struct StoredTemplate {
    DWORD style = 0, extendedStyle = 0;
    int count = 0;
    DialogBox box{};
    // Stays -1 when the template has no menu or gives it by name, since just a numeric id is taken
    // over.
    int menuId = -1;
    std::string className, caption, fontName;
    int pointSize = 0;
    std::vector<DWORD> itemStyles;
};

// Moves the caller's position past the terminating zero, so that the next field can be read
// straight away. An empty string is a single zero word and moves it by one. Characters outside
// ASCII become '?'.
std::string ReadWideText(const WORD*& at)
{
    std::string text;
    for (; *at != 0; ++at)
        text += static_cast<char>(*at < 0x80 ? *at : '?');
    ++at;
    return text;
}

// The word 0xFFFF announces a number in the word after it, two words in total. Anything else is
// text up to its zero, and an absent field is just that zero.
void SkipNameOrOrdinal(const WORD*& at)
{
    if (*at == 0xFFFF)
        at += 2;
    else
        ReadWideText(at);
}

// Rounds up the distance from the start of the template, not the address: offset 50 becomes 52,
// and 52 stays 52. Each control record starts on such a boundary.
const WORD* AlignToDword(const WORD* at, const void* base)
{
    auto offset = reinterpret_cast<const BYTE*>(at) - static_cast<const BYTE*>(base);
    return reinterpret_cast<const WORD*>(static_cast<const BYTE*>(base) + ((offset + 3) & ~3));
}

// Walks the template field by field. Each field's length decides where the next one starts, so
// none can be left out or reordered. Pass a fresh StoredTemplate: item styles are appended, and
// some members are set only when the template has them. Returns false when the resource is not
// there.
bool ReadTemplate(const char* name, StoredTemplate* out)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr)
        return false;
    const void* base = LockResource(LoadResource(module, found));
    if (base == nullptr)
        return false;
    const auto* header = static_cast<const DLGTEMPLATE*>(base);
    out->style = header->style;
    out->extendedStyle = header->dwExtendedStyle;
    out->count = header->cdit;
    out->box = {header->x, header->y, header->cx, header->cy};
    // DLGTEMPLATE is packed to 18 bytes, so the variable part follows directly and header + 1
    // points at its first word, the menu.
    const WORD* at = reinterpret_cast<const WORD*>(header + 1);
    if (*at == 0xFFFF)
        out->menuId = at[1];
    SkipNameOrOrdinal(at);
    out->className = ReadWideText(at);
    out->caption = ReadWideText(at);
    // Point size and font name are present only with this style bit. Reading them without it would
    // eat into the first control.
    if (out->style & DS_SETFONT) {
        out->pointSize = *at++;
        out->fontName = ReadWideText(at);
    }
    for (int i = 0; i < out->count; ++i) {
        // The texts before it can end on any word, so the position has to be aligned again for
        // each control.
        at = AlignToDword(at, base);
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(at);
        out->itemStyles.push_back(item->style);
        at = reinterpret_cast<const WORD*>(item + 1);
        SkipNameOrOrdinal(at);  // class
        SkipNameOrOrdinal(at);  // text
        WORD creationBytes = *at;
        // The size of the creation data counts its own word, so it is added from there: 6 moves on
        // by three words. A zero still takes up one word, which has to be stepped over.
        at = creationBytes == 0 ? at + 1
                                : reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at) + creationBytes);
    }
    return true;
}

// GoogleTest finds this by argument type and prints the layout's name in place of the bytes of the
// struct.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

// Each test gets a window of its own, made by the dialog manager from the template under test,
// while the window class is registered once for the suite.
class Templates : public ::testing::TestWithParam<Layout> {
protected:
    static void SetUpTestSuite()
    {
        // The templates name the window class "Daymark", so it must exist before the first dialog
        // is created. The dialog manager keeps its own data in the window's extra bytes, hence
        // DLGWINDOWEXTRA.
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Daymark";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }

    static void TearDownTestSuite() { UnregisterClassA("Daymark", GetModuleHandleA(nullptr)); }

    void SetUp() override
    {
        window = CreateDialogParamA(GetModuleHandleA(nullptr), GetParam().name, nullptr, nullptr, 0);
        ASSERT_NE(window, nullptr) << GetParam().name;
    }

    void TearDown() override
    {
        // TearDown also runs after SetUp has failed, and then there is no window to destroy.
        if (window != nullptr)
            DestroyWindow(window);
    }

    // The dialog manager converts a control's position and its size each on
    // their own, so the right edge is not always the converted x + width.
    RECT ToPixels(const DialogBox& box) const
    {
        // The size travels in right and bottom so that it is rounded apart from the position. With
        // 6 pixels to 4 units, x 5 and width 5 give 8 + 8 = 16, while 10 units converted at once
        // give 15.
        RECT converted{box.x, box.y, box.width, box.height};
        EXPECT_TRUE(MapDialogRect(window, &converted));
        return {converted.left, converted.top, converted.left + converted.right,
                converted.top + converted.bottom};
    }

    HWND window = nullptr;
};

TEST_P(Templates, StoredAsPlainTemplateWithExactWords)
{
    const Layout& layout = GetParam();
    StoredTemplate stored;
    ASSERT_TRUE(ReadTemplate(layout.name, &stored));
    // An extended template starts with the words 1 and 0xFFFF, which would
    // read as this style word.
    EXPECT_EQ(stored.style, layout.style);
    EXPECT_EQ(stored.extendedStyle, 0u);
    EXPECT_EQ(stored.count, 43);
    EXPECT_EQ(stored.box.x, layout.window.x);
    EXPECT_EQ(stored.box.y, layout.window.y);
    EXPECT_EQ(stored.box.width, layout.window.width);
    EXPECT_EQ(stored.box.height, layout.window.height);
    EXPECT_EQ(stored.menuId, IDR_MAIN_MENU);
    EXPECT_EQ(lstrcmpiA(stored.className.c_str(), "Daymark"), 0) << stored.className;
    EXPECT_EQ(stored.caption, "Daymark");
    EXPECT_EQ(stored.pointSize, 8);
    EXPECT_EQ(stored.fontName, "MS Sans Serif");
    std::vector<Control> expected = ExpectedControls(layout);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(stored.itemStyles.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored.itemStyles[i], expected[i].style) << "control " << i + 1;
}

TEST_P(Templates, WindowHasClassCaptionStyleAndMenu)
{
    char text[64] = "";
    ASSERT_GT(GetClassNameA(window, text, sizeof text), 0);
    EXPECT_STREQ(text, "Daymark");
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "Daymark");
    // The platform clips every top-level window against its siblings, and the
    // dialog manager marks the modal frame and the control parent.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)),
              GetParam().style | WS_CLIPSIBLINGS);
    // The window edge bit is masked out before comparing, as the system sets it on its own for
    // framed windows.
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE,
              WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    EXPECT_FALSE(IsWindowVisible(window));
    HMENU menu = GetMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Config");
}

TEST_P(Templates, ControlsInOrderWithIdsClassesTextsStylesAndPlaces)
{
    std::vector<Control> expected = ExpectedControls(GetParam());
    std::vector<HWND> children;
    // New child windows go behind their earlier siblings, so walking from the first child gives
    // the order of creation, which is that of the template. The limit of 100 bounds the walk and
    // still lets surplus controls show up in the count.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && children.size() < 100;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Control& control = expected[i];
        HWND child = children[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(control.id));
        EXPECT_EQ(GetDlgCtrlID(child), control.id);
        char text[64] = "";
        GetClassNameA(child, text, sizeof text);
        EXPECT_EQ(lstrcmpiA(text, control.className), 0) << text;
        // Clears the class name left in the buffer, so that it cannot pass for the control's text.
        text[0] = '\0';
        GetWindowTextA(child, text, sizeof text);
        EXPECT_STREQ(text, control.text);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)),
                  control.style & ~control.removedStyle);
        // The dialog manager marks every control it creates as not notifying.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE)),
                  WS_EX_NOPARENTNOTIFY | control.addedExStyle);
        RECT actual;
        GetWindowRect(child, &actual);
        // A RECT is handled as two points, which turns its screen coordinates into client
        // coordinates, the ones ToPixels works in.
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&actual), 2);
        RECT wanted = ToPixels(control.box);
        EXPECT_EQ(actual.left, wanted.left);
        EXPECT_EQ(actual.top, wanted.top);
        EXPECT_EQ(actual.right, wanted.right);
        EXPECT_EQ(actual.bottom, wanted.bottom);
    }
}

TEST_P(Templates, DayButtonsFormTheGridByRowAndColumn)
{
    // Found by id rather than by order: id 1001 + 7r + c stands in row r, column c.
    const Layout& layout = GetParam();
    for (int id = IDC_DAY_BASE + 1; id <= IDC_DAY_BASE + DAY_BUTTON_COUNT; ++id) {
        // Reverses the numbering: id 1017 gives 16, so row 2 and column 2.
        int row = (id - IDC_DAY_BASE - 1) / 7, column = (id - IDC_DAY_BASE - 1) % 7;
        HWND button = GetDlgItem(window, id);
        ASSERT_NE(button, nullptr) << id;
        RECT actual;
        GetWindowRect(button, &actual);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&actual), 2);
        RECT wanted = ToPixels({layout.dayLeft + layout.daySize * column,
                                layout.dayTop + layout.daySize * row, layout.daySize, layout.daySize});
        EXPECT_TRUE(EqualRect(&actual, &wanted)) << "id " << id;
    }
    // The ids just below and just above the range must not exist, which catches a surplus button
    // at either end.
    EXPECT_EQ(GetDlgItem(window, IDC_DAY_BASE), nullptr);
    EXPECT_EQ(GetDlgItem(window, IDC_DAY_BASE + DAY_BUTTON_COUNT + 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, Templates, ::testing::ValuesIn(Layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // Drops "DLG_", which leaves CALENDAR and ALTCALENDAR as test names
                             // without an underscore.
                             return std::string(info.param.name).substr(4);
                         });

}  // namespace
