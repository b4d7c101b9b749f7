// Icons, the logo with its mask, and the version block of this module.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "base/version.h"

namespace {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

#pragma pack(push, 2)
// Two-byte packing matters for where this record sits: the group header's three words take 6
// bytes, and with natural alignment the DWORD in here would push the first entry to offset 8
// instead of 6.
struct GroupIconEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// The array of one stands for as many entries as count gives, so check count before reading an
// entry.
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

// Gives null when the module has no such resource. The pointer leads into the loaded module
// itself, so the caller must not free it or write through it.
const void* ResourceData(const char* name, const char* type)
{
    HRSRC found = FindResourceA(Instance(), name, type);
    return found ? LockResource(LoadResource(Instance(), found)) : nullptr;
}

// The last argument carries the address of a std::string through the enumeration. Returning FALSE
// ends it after the first name. An integer id is not a pointer to text, so it is recorded as "#"
// instead of being read.
BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR result)
{
    *reinterpret_cast<std::string*>(result) = IS_INTRESOURCE(name) ? "#" : name;
    return FALSE;
}

TEST(Icons, OneImageOf32By32With16Colours)
{
    for (const char* name : {"ADAYMARK", "daymark", "ICO_UL", "ICO_UR"}) {
        SCOPED_TRACE(name);
        const auto* group = static_cast<const GroupIconHeader*>(ResourceData(name, RT_GROUP_ICON));
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->count, 1);
        const GroupIconEntry& entry = group->entries[0];
        EXPECT_EQ(entry.width, 32);
        EXPECT_EQ(entry.height, 32);
        EXPECT_EQ(entry.colourCount, 16);
        EXPECT_EQ(entry.bitCount, 4);
        // A group holds no pixels, just the id of its image, which is a separate resource. The
        // test follows name, group, id and image in turn.
        const auto* image = static_cast<const BITMAPINFOHEADER*>(
            ResourceData(MAKEINTRESOURCEA(entry.id), RT_ICON));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->biWidth, 32);
        EXPECT_EQ(image->biHeight, 64) << "colour part and AND mask";
        EXPECT_EQ(image->biBitCount, 4);

        HICON icon = LoadIconA(Instance(), name);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        ASSERT_NE(GetObjectA(info.hbmColor, sizeof colour, &colour), 0);
        EXPECT_EQ(colour.bmWidth, 32);
        EXPECT_EQ(colour.bmHeight, 32);
        // GetIconInfo makes new copies of both bitmaps, which the caller has to delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(Icons, AdaymarkIsTheFirstIconGroup)
{
    std::string first;
    // The result is not checked, because a callback that stops early makes the call return FALSE.
    // Without any icon group the string stays empty and the comparison fails.
    EnumResourceNamesA(Instance(), RT_GROUP_ICON, TakeFirstName, reinterpret_cast<LONG_PTR>(&first));
    EXPECT_EQ(first, "ADAYMARK");
}

// The bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<DWORD> PixelsOf(HBITMAP bitmap, int width, int height)
{
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so pixel (x, y) lands at index y * width
    // + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, height);
    // The fourth byte of a 32-bit BI_RGB pixel has no defined value. It is cleared so that black
    // compares as 0 and white as 0xFFFFFF.
    for (DWORD& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

TEST(Logo, SizesAndDepths)
{
    struct Case {
        const char* name;
        int bitCount;
    };
    for (const Case& c : {Case{"BMP_LOGO1", 4}, Case{"BMP_MASK1", 1}}) {
        SCOPED_TRACE(c.name);
        // The depth is read from the stored header, since LoadBitmapA may convert a colour bitmap
        // to the depth of the display.
        const auto* header = static_cast<const BITMAPINFOHEADER*>(ResourceData(c.name, RT_BITMAP));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->biBitCount, c.bitCount);
        HBITMAP bitmap = LoadBitmapA(Instance(), c.name);
        ASSERT_NE(bitmap, nullptr);
        BITMAP description{};
        ASSERT_NE(GetObjectA(bitmap, sizeof description, &description), 0);
        EXPECT_EQ(description.bmWidth, 120);
        EXPECT_EQ(description.bmHeight, 32);
        DeleteObject(bitmap);
    }
}

TEST(Logo, BlackWhereverTheMaskIsBlack)
{
    HBITMAP logo = LoadBitmapA(Instance(), "BMP_LOGO1");
    HBITMAP mask = LoadBitmapA(Instance(), "BMP_MASK1");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(mask, nullptr);
    std::vector<DWORD> logoPixels = PixelsOf(logo, 120, 32);
    std::vector<DWORD> maskPixels = PixelsOf(mask, 120, 32);
    int shown = 0, coloured = 0;
    for (size_t i = 0; i < maskPixels.size(); ++i) {
        DWORD m = maskPixels[i];
        ASSERT_TRUE(m == 0 || m == 0xFFFFFF) << "mask pixel " << i << " is " << m;
        if (m == 0) {
            // Index 250, for example, is x 10, y 2 in rows of 120.
            EXPECT_EQ(logoPixels[i], 0u) << "x " << i % 120 << ", y " << i / 120;
        }
        shown += m != 0;
        coloured += logoPixels[i] != 0;
    }
    // A mask that hides everything, or shows everything, would pass the rule
    // above without drawing a logo.
    EXPECT_GT(shown, 120 * 32 / 10);
    // Of the 3840 pixels, more than 384 and fewer than 3456 must be shown.
    EXPECT_LT(shown, 120 * 32 * 9 / 10);
    EXPECT_GT(coloured, 0);
    DeleteObject(logo);
    DeleteObject(mask);
}

TEST(Version, DescribesTheProgram)
{
    char path[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    // VerQueryValueA returns pointers into this block, so it has to outlive fixed and text.
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: version 2.1 would give 0x00020001.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(DAYMARK_VERSION_MINOR, DAYMARK_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);

    struct Value {
        const char* key;
        const char* text;
    };
    for (const Value& v : {Value{"ProductName", "Daymark"}, Value{"FileVersion", DAYMARK_VERSION_TEXT},
                           Value{"FileDescription", "Daymark calendar and reminder"}}) {
        // The eight hex digits name the string table by language and code page. Strings stored
        // under another pair would not be found.
        std::string query = std::string("\\StringFileInfo\\040904E4\\") + v.key;
        char* text = nullptr;
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length))
            << v.key;
        EXPECT_STREQ(text, v.text);
    }
}

}  // namespace
