#include "view/background_bitmap.h"
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include "base/program.h"
#include "settings/settings.h"
#include "view/dib_header.h"
#include "view/tile_copies.h"

uint16_t DibBitsOffset;

namespace {

constexpr SIZE_T FIRST_BLOCK_SIZE = 1064;  // a 40-byte header and 256 colour entries
// Copies of a small tile take at most this much memory; a thin strip that
// would need more is tiled one copy at a time.
constexpr uint64_t TILE_COPIES_MAX_BYTES = 4u * 1024 * 1024;

// The layout of the bitmap held in the block, valid while HeldComplete.
DibLayout HeldLayout;
bool HeldComplete;
// The palette failure was reported for the held bitmap; later drawings go
// without a palette instead of reporting again.
bool PaletteReported;

// A small held bitmap copied side by side into one packed bitmap with its
// masks and colour table, uncompressed, in the bit count TileCopiesBitCount
// gives (null when the tile is tiled as it is). Made at each read, freed at
// each release.
struct CopiedTile {
    BYTE* packed;
    int32_t width;
    int32_t height;
};
CopiedTile Copies;

HGLOBAL HeldBlock() { return static_cast<HGLOBAL>(AppState.bitmapBlock); }

void ReportOpenFailure(HWND owner, const char* path)
{
    static const char prefix[] = "Can't open file '";
    size_t length = std::strlen(path);
    size_t size = sizeof prefix + length + 1;  // prefix with its terminator, path, quote
    char* text = static_cast<char*>(std::malloc(size));
    if (!text) {
        MessageBoxA(owner, "Can't open file", "Daymark", MB_OK | MB_ICONHAND);
        return;
    }
    std::memcpy(text, prefix, sizeof prefix - 1);
    std::memcpy(text + sizeof prefix - 1, path, length);
    text[size - 2] = '\'';
    text[size - 1] = '\0';
    MessageBoxA(owner, text, "Daymark", MB_OK | MB_ICONHAND);
    std::free(text);
}

bool HasFolder(const char* name)
{
    return std::strpbrk(name, "\\/:") != nullptr;
}

// A bare file name is looked for where the program has always looked for
// it: its own folder, the current one, the system folders, then the PATH.
HANDLE OpenBitmapFile(const char* name)
{
    char found[MAX_PATH];
    const char* path = name;
    if (!HasFolder(name)) {
        DWORD length = SearchPathA(nullptr, name, nullptr, sizeof found, found, nullptr);
        if (length > 0 && length < sizeof found)
            path = found;
    }
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool ReadExactly(HANDLE file, void* into, DWORD count)
{
    DWORD got = 0;
    return ReadFile(file, into, count, &got, nullptr) && got == count;
}

// Offsets come from checked headers and are below 2 GB.
bool SeekTo(HANDLE file, uint32_t offset)
{
    return SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset;
}

bool FileSize(HANDLE file, uint64_t* size)
{
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return false;
    *size = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

// Reads the start of the file and checks its headers; the raw bytes stay
// in `headers` for the block's info header.
bool ReadHeaders(HANDLE file, uint8_t (&headers)[DIB_HEADERS_MAX_SIZE], DibLayout* layout)
{
    uint64_t size = 0;
    if (!FileSize(file, &size))
        return false;
    DWORD count = static_cast<DWORD>(size < sizeof headers ? size : sizeof headers);
    if (!ReadExactly(file, headers, count))
        return false;
    *layout = CheckDibHeaders(headers, count, size);
    return layout->verdict == DIB_OK;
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

// The block always starts with a 40-byte info header, whichever form the
// file had; the first 40 bytes of a V4 or V5 header mean the same.
void StoreInfoHeader(BYTE* block, const uint8_t* headers, const DibLayout& layout)
{
    BITMAPINFOHEADER info{};
    if (layout.headerSize != DIB_CORE_HEADER_SIZE)
        std::memcpy(&info, headers + DIB_FILE_HEADER_SIZE, sizeof info);
    info.biSize = sizeof info;
    info.biWidth = layout.width;
    info.biHeight = layout.topDown ? -layout.height : layout.height;
    info.biPlanes = 1;
    info.biBitCount = layout.bitCount;
    info.biCompression = layout.compression;
    info.biSizeImage = layout.imageSize;
    info.biClrUsed = layout.colorCount;
    std::memcpy(block, &info, sizeof info);
    if (layout.compression == BI_BITFIELDS)
        std::memcpy(block + sizeof info, layout.masks, sizeof layout.masks);
}

// The colour table as 4-byte entries; an OS/2 file stores 3-byte ones.
bool ReadColorTable(HANDLE file, const DibLayout& layout, BYTE* table)
{
    if (!SeekTo(file, layout.tableFileOffset))
        return false;
    if (layout.tableEntrySize == 4)
        return ReadExactly(file, table, 4u * layout.colorCount);
    uint8_t triples[3 * DIB_MAX_COLORS];
    if (!ReadExactly(file, triples, 3u * layout.colorCount))
        return false;
    for (uint32_t i = 0; i < layout.colorCount; ++i) {
        std::memcpy(table + 4 * i, triples + 3 * i, 3);
        table[4 * i + 3] = 0;
    }
    return true;
}

// Header, masks, colour table and pixel bits into the grown block.
bool FillBlock(HANDLE file, const uint8_t* headers, const DibLayout& layout)
{
    BYTE* block = static_cast<BYTE*>(GlobalLock(HeldBlock()));
    if (!block)
        return false;
    StoreInfoHeader(block, headers, layout);
    bool ok = ReadColorTable(file, layout, block + layout.bitsOffset - 4u * layout.colorCount);
    DibBitsOffset = layout.bitsOffset;
    ok = ok && SeekTo(file, layout.bitsFileOffset);
    ok = ok && ReadExactly(file, block + DibBitsOffset, layout.imageSize);
    if (ok && (layout.compression == BI_RLE8 || layout.compression == BI_RLE4))
        ok = CheckRleStream(block + DibBitsOffset, layout.imageSize, layout.width, layout.height,
                            layout.compression == BI_RLE8 ? 8 : 4);
    GlobalUnlock(HeldBlock());
    return ok;
}

void FreeTileCopies()
{
    std::free(Copies.packed);
    Copies = CopiedTile{};
}

// The tile's own rows in the form of its copies: RLE decoded, 24 bits
// widened to 32; null when that can't be done. Free with std::free.
BYTE* RowsInCopiesForm(const BYTE* block, int bitCount)
{
    const DibLayout& held = HeldLayout;
    BYTE* rows = static_cast<BYTE*>(std::malloc(static_cast<size_t>(DibRowSize(held.width, bitCount)) *
                                                held.height));
    if (!rows)
        return nullptr;
    const BYTE* bits = block + DibBitsOffset;
    if (held.compression == BI_RLE8 || held.compression == BI_RLE4) {
        if (!DecodeRleStream(bits, held.imageSize, held.width, held.height, held.bitCount, rows)) {
            std::free(rows);
            return nullptr;
        }
    } else {
        WidenRows24To32(bits, held.width, held.height, rows);
    }
    return rows;
}

// A tile under the least side is copied side by side once here, so that
// every erase draws a few large tiles instead of many small ones. An RLE
// tile is decoded first; one whose stream leaves pixels out is tiled as it
// is, since the skipped pixels keep whatever was behind them.
void MakeTileCopies(const BYTE* block)
{
    const DibLayout& held = HeldLayout;
    TileCopies copies = PlanTileCopies(held.width, held.height);
    if (copies.across == 1 && copies.down == 1)
        return;
    int bitCount = TileCopiesBitCount(held.bitCount);
    int32_t width = held.width * copies.across;
    int32_t height = held.height * copies.down;
    uint64_t imageSize = static_cast<uint64_t>(DibRowSize(width, bitCount)) * height;
    if (imageSize > TILE_COPIES_MAX_BYTES)
        return;

    bool encoded = held.compression == BI_RLE8 || held.compression == BI_RLE4;
    const BYTE* rows = block + DibBitsOffset;
    BYTE* converted = nullptr;
    if (encoded || bitCount != held.bitCount) {
        converted = RowsInCopiesForm(block, bitCount);
        if (!converted)
            return;
        rows = converted;
    }
    BYTE* packed = static_cast<BYTE*>(std::malloc(DibBitsOffset + static_cast<size_t>(imageSize)));
    if (packed) {
        std::memcpy(packed, block, DibBitsOffset);  // header, masks and colour table
        BITMAPINFOHEADER* info = reinterpret_cast<BITMAPINFOHEADER*>(packed);
        info->biWidth = width;
        info->biHeight = held.topDown ? -height : height;
        info->biBitCount = static_cast<WORD>(bitCount);
        info->biCompression = encoded ? BI_RGB : held.compression;
        info->biSizeImage = static_cast<DWORD>(imageSize);
        RepeatTile(rows, held.width, held.height, bitCount, copies, packed + DibBitsOffset);
        Copies = CopiedTile{packed, width, height};
    }
    std::free(converted);
}

bool ReadDib(HANDLE file)
{
    if (!HeldBlock())
        return false;
    uint8_t headers[DIB_HEADERS_MAX_SIZE];
    DibLayout layout{};
    if (!ReadHeaders(file, headers, &layout) || !GrowBlock(layout.blockSize) ||
        !FillBlock(file, headers, layout))
        return false;
    HeldLayout = layout;
    HeldComplete = true;
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(HeldBlock()));
    if (block) {
        MakeTileCopies(block);
        GlobalUnlock(HeldBlock());
    }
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

// One drawing of a whole packed bitmap, `width` x `height` pixels, at 1:1
// or stretched to the destination.
void DrawPacked(HDC dc, const BYTE* packed, int32_t width, int32_t height, int x, int y, int toWidth,
                int toHeight)
{
    StretchDIBits(dc, x, y, toWidth, toHeight, 0, 0, width, height, packed + DibBitsOffset,
                  reinterpret_cast<const BITMAPINFO*>(packed), DIB_RGB_COLORS, SRCCOPY);
}

// Tiles of width x height from (left, top) in `grid`'s columns and rows.
void DrawGrid(HDC dc, const BYTE* packed, int32_t width, int32_t height, const RECT& area, const TileGrid& grid)
{
    for (int64_t row = 0; row < grid.rows; ++row) {
        int y = static_cast<int>(area.top + row * height);
        for (int64_t column = 0; column < grid.columns; ++column) {
            int x = static_cast<int>(area.left + column * width);
            DrawPacked(dc, packed, width, height, x, y, width, height);
        }
    }
}

LONG ClampedEdge(int64_t edge)
{
    return edge > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(edge);
}

void DrawTiles(HDC dc, const BYTE* block, const RECT& area)
{
    int32_t width = HeldLayout.width, height = HeldLayout.height;
    TileGrid tiles = ComputeTileGrid(area.left, area.top, area.right, area.bottom, width, height);
    int saved = Copies.packed ? SaveDC(dc) : 0;
    if (saved == 0) {
        DrawGrid(dc, block, width, height, area, tiles);
        return;
    }
    // The copies reach exactly as far as the single tiles would have.
    RECT reach{area.left, area.top, ClampedEdge(area.left + tiles.columns * width),
               ClampedEdge(area.top + tiles.rows * height)};
    IntersectClipRect(dc, reach.left, reach.top, reach.right, reach.bottom);
    TileGrid copies = ComputeTileGrid(reach.left, reach.top, reach.right, reach.bottom, Copies.width,
                                      Copies.height);
    DrawGrid(dc, Copies.packed, Copies.width, Copies.height, area, copies);
    RestoreDC(dc, saved);
}

}  // namespace

bool BackgroundBitmapHeld()
{
    return HeldBlock() != nullptr && HeldComplete;
}

int ReadDibFile(HWND owner, const char* path)
{
    HeldComplete = false;
    FreeTileCopies();
    const char* name = path ? path : "";
    HANDLE file = OpenBitmapFile(name);
    if (file == INVALID_HANDLE_VALUE) {
        ReportOpenFailure(owner, name);
        return 0;
    }
    bool ok = ReadDib(file);
    CloseHandle(file);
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
    // Bit-field masks come between the header and the colour table.
    size_t tableAt = header->biSize + (header->biCompression == BI_BITFIELDS ? DIB_MASKS_SIZE : 0);
    const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + tableAt);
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
        DrawPacked(dc, block, HeldLayout.width, HeldLayout.height, area->left, area->top,
                   area->right - area->left, area->bottom - area->top);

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
    FreeTileCopies();
}
