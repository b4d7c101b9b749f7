#include "view/background_bitmap.h"
#include <cstddef>
#include <new>
#include <cstring>
#include "app/app_globals.h"
#include "settings/settings.h"
#include "view/dib_header.h"

uint16_t DibBitsOffset;

namespace {

constexpr SIZE_T FIRST_BLOCK_SIZE = 1064;  // a 40-byte header and 256 colour entries

// The layout of the bitmap held in the block, valid while HeldComplete.
DibLayout HeldLayout;
bool HeldComplete;
// The palette failure was reported for the held bitmap; later drawings go
// without a palette instead of reporting again.
bool PaletteReported;

HGLOBAL HeldBlock() { return static_cast<HGLOBAL>(AppState.bitmapBlock); }

void ReportOpenFailure(HWND owner, const char* path)
{
    static const char prefix[] = "Can't open file '";
    size_t size = sizeof prefix + std::strlen(path) + 1;  // prefix with its terminator, path, quote
    char* text = new (std::nothrow) char[size];
    if (!text) {
        MessageBoxA(owner, "Can't open file", "Daymark", MB_OK | MB_ICONHAND);
        return;
    }
    std::memcpy(text, prefix, sizeof prefix - 1);
    std::memcpy(text + sizeof prefix - 1, path, std::strlen(path));
    text[size - 2] = '\'';
    text[size - 1] = '\0';
    MessageBoxA(owner, text, "Daymark", MB_OK | MB_ICONHAND);
    delete[] text;
}

bool ReadExactly(HFILE file, void* into, UINT count)
{
    return _lread(file, into, count) == count;
}

bool FileSize(HFILE file, uint64_t* size)
{
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
    DWORD high = 0;
    DWORD low = GetFileSize(handle, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return false;
    *size = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

// Reads the headers and checks them; the info header goes to the block's
// start with the derived colour count and image size filled in.
bool ReadHeaders(HFILE file, DibLayout* layout)
{
    uint8_t headers[DIB_HEADERS_SIZE];
    if (!ReadExactly(file, headers, DIB_FILE_HEADER_SIZE) || DibWord(headers, 0) != 0x4D42)
        return false;
    if (!ReadExactly(file, headers + DIB_FILE_HEADER_SIZE, DIB_INFO_HEADER_SIZE))
        return false;
    uint64_t size = 0;
    if (!FileSize(file, &size))
        return false;
    *layout = CheckDibHeaders(headers, size);
    if (layout->verdict != DIB_OK)
        return false;

    void* block = GlobalLock(HeldBlock());
    if (!block)
        return false;
    BITMAPINFOHEADER info;
    std::memcpy(&info, headers + DIB_FILE_HEADER_SIZE, sizeof info);
    if (info.biClrUsed == 0)
        info.biClrUsed = layout->colorCount;
    if (info.biSizeImage == 0)
        info.biSizeImage = layout->imageSize;
    std::memcpy(block, &info, sizeof info);
    GlobalUnlock(HeldBlock());
    return true;
}

bool GrowBlock(SIZE_T size)
{
    HGLOBAL grown = GlobalReAlloc(HeldBlock(), size, GMEM_MOVEABLE);
    if (!grown) {
        // The old block holds nothing worth keeping.
        GlobalFree(HeldBlock());
        AppState.bitmapBlock = nullptr;
        return false;
    }
    AppState.bitmapBlock = grown;
    return true;
}

// Colour table and pixel bits into the grown block.
bool ReadTableAndBits(HFILE file, const DibLayout& layout)
{
    BYTE* block = static_cast<BYTE*>(GlobalLock(HeldBlock()));
    if (!block)
        return false;
    bool ok = ReadExactly(file, block + DIB_INFO_HEADER_SIZE, 4u * layout.colorCount);
    DibBitsOffset = layout.bitsOffset;
    ok = ok && _llseek(file, static_cast<LONG>(layout.bitsFileOffset), FILE_BEGIN) ==
                   static_cast<LONG>(layout.bitsFileOffset);
    ok = ok && ReadExactly(file, block + DibBitsOffset, layout.imageSize);
    if (ok && layout.compression != DIB_RGB)
        ok = CheckRleStream(block + DibBitsOffset, layout.imageSize, layout.width, layout.height,
                            layout.compression == DIB_RLE8 ? 8 : 4);
    GlobalUnlock(HeldBlock());
    return ok;
}

bool ReadDib(HFILE file)
{
    if (!HeldBlock())
        return false;
    DibLayout layout{};
    if (!ReadHeaders(file, &layout) || !GrowBlock(layout.blockSize) || !ReadTableAndBits(file, layout))
        return false;
    HeldLayout = layout;
    HeldComplete = true;
    return true;
}

// The palette to draw with (null: none); false when nothing may be drawn now.
bool PreparePalette(const BITMAPINFOHEADER* header, HPALETTE* palette)
{
    if (!AppState.bitmapPalette && !PaletteReported) {
        AppState.bitmapPalette = CreateDibPalette(header);
        if (!AppState.bitmapPalette) {
            // Set first: the box uncovers the window, whose erase comes back here.
            PaletteReported = true;
            MessageBeep(MB_ICONHAND);
            MessageBoxA(MainWindow(), "Can't create palette", "Error", MB_OK | MB_ICONHAND);
            return false;
        }
    }
    *palette = static_cast<HPALETTE>(AppState.bitmapPalette);
    return true;
}

void DrawBitmap(HDC dc, const BYTE* block, int x, int y, int width, int height)
{
    StretchDIBits(dc, x, y, width, height, 0, 0, HeldLayout.width, HeldLayout.height,
                  block + DibBitsOffset, reinterpret_cast<const BITMAPINFO*>(block),
                  DIB_RGB_COLORS, SRCCOPY);
}

void DrawTiles(HDC dc, const BYTE* block, const RECT& area)
{
    TileGrid grid = ComputeTileGrid(area.left, area.top, area.right, area.bottom,
                                    HeldLayout.width, HeldLayout.height);
    for (int64_t row = 0; row < grid.rows; ++row) {
        int y = static_cast<int>(area.top + row * HeldLayout.height);
        for (int64_t column = 0; column < grid.columns; ++column) {
            int x = static_cast<int>(area.left + column * HeldLayout.width);
            DrawBitmap(dc, block, x, y, HeldLayout.width, HeldLayout.height);
        }
    }
}

}  // namespace

bool BackgroundBitmapHeld()
{
    return HeldBlock() != nullptr && HeldComplete;
}

int ReadDibFile(HWND owner, const char* path)
{
    HeldComplete = false;
    const char* name = path ? path : "";
    OFSTRUCT place{};
    place.cBytes = sizeof place;
    HFILE file = OpenFile(name, &place, OF_READ);
    if (file == HFILE_ERROR) {
        ReportOpenFailure(owner, name);
        return 0;
    }
    bool ok = ReadDib(file);
    _lclose(file);
    return ok ? 1 : 0;
}

int LoadBackgroundBitmap(HWND owner, const char* path)
{
    ReleaseBackgroundBitmap();
    AppState.bitmapBlock = GlobalAlloc(GMEM_MOVEABLE, FIRST_BLOCK_SIZE);
    if (AppState.bitmapBlock && ReadDibFile(owner, path))
        return 1;
    MessageBeep(MB_ICONHAND);
    MessageBoxA(owner, "Error reading DIB", "Daymark", MB_OK | MB_ICONHAND);
    return 0;
}

HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header)
{
    if (!header || header->biClrUsed == 0 || header->biClrUsed > DIB_MAX_COLORS)
        return nullptr;
    DWORD count = header->biClrUsed;
    SIZE_T size = offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY);
    HLOCAL memory = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, size);
    if (!memory)
        return nullptr;
    LOGPALETTE* description = static_cast<LOGPALETTE*>(memory);
    description->palVersion = 0x300;
    description->palNumEntries = static_cast<WORD>(count);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(
        reinterpret_cast<const BYTE*>(header) + header->biSize);
    PALETTEENTRY* entries = description->palPalEntry;
    for (DWORD i = 0; i < count; ++i)
        entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    HPALETTE palette = CreatePalette(description);
    LocalFree(memory);
    return palette;
}

void PaintBackgroundBitmap(HDC dc, const RECT* area)
{
    if (!dc || !area || !BackgroundBitmapHeld())
        return;
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(HeldBlock()));
    if (!block)
        return;
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    HPALETTE palette = nullptr;
    HPALETTE previous = nullptr;
    if (header->biClrUsed != 0) {
        if (!PreparePalette(header, &palette)) {
            GlobalUnlock(HeldBlock());
            return;
        }
        if (palette) {
            previous = SelectPalette(dc, palette, FALSE);
            RealizePalette(dc);
        }
    }

    if (GeneralSettings.TileBitmap)
        DrawTiles(dc, block, *area);
    else
        DrawBitmap(dc, block, area->left, area->top, area->right - area->left, area->bottom - area->top);

    if (previous)
        SelectPalette(dc, previous, FALSE);
    GlobalUnlock(HeldBlock());
}

void ReleaseBackgroundBitmap()
{
    if (AppState.bitmapPalette)
        DeleteObject(static_cast<HPALETTE>(AppState.bitmapPalette));
    if (AppState.spareHandle)
        GlobalFree(static_cast<HGLOBAL>(AppState.spareHandle));
    if (AppState.bitmapBlock)
        GlobalFree(HeldBlock());
    AppState.bitmapPalette = nullptr;
    AppState.spareHandle = nullptr;
    AppState.bitmapBlock = nullptr;
    HeldComplete = false;
    PaletteReported = false;
}
