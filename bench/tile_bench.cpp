// Prints the time of one background erase of a window the size of the main
// window's client area: a plain fill, and tiles of 1 x 1, 8 x 8 and 96 x 96
// pixels of 24 bits (the default bitmap's form) and 1 x 1 of 8 bits, with
// each tile's ratio to the plain fill of the same run. For comparison it
// also times one drawing per tile, the way the background was tiled before
// small tiles were copied side by side.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/bench_clock.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"
#include "view/window_background.h"

namespace {

constexpr int CLIENT_WIDTH = 356;  // the standard layout's client area
constexpr int CLIENT_HEIGHT = 248;
constexpr double ROUND_SECONDS = 0.2;
constexpr int ROUNDS = 5;

// A tile of side x side pixels of 24 bits, or 8 bits with a grey colour
// table, in a pattern of colours.
bool WriteTile(const char* path, int side, int bitCount)
{
    int tableSize = bitCount == 8 ? 256 * 4 : 0;
    int rowSize = (side * bitCount / 8 + 3) & ~3;
    DWORD bitsAt = static_cast<DWORD>(54 + tableSize);
    DWORD fileSize = bitsAt + static_cast<DWORD>(rowSize * side);
    BYTE* file = static_cast<BYTE*>(std::calloc(fileSize, 1));
    if (!file)
        return false;
    BITMAPFILEHEADER* head = reinterpret_cast<BITMAPFILEHEADER*>(file);
    BITMAPINFOHEADER info{};
    head->bfType = 0x4D42;
    head->bfSize = fileSize;
    head->bfOffBits = bitsAt;
    info.biSize = sizeof info;
    info.biWidth = side;
    info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bitCount);
    std::memcpy(file + 14, &info, sizeof info);
    for (int i = 0; i < tableSize / 4; ++i)
        std::memset(file + 54 + 4 * i, i, 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            BYTE* pixel = file + bitsAt + y * rowSize + x * bitCount / 8;
            pixel[0] = static_cast<BYTE>(40 + x * 2);
            if (bitCount == 24) {
                pixel[1] = static_cast<BYTE>(90 + y * 2);
                pixel[2] = static_cast<BYTE>(160 + (x ^ y));
            }
        }
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, file, fileSize, &written, nullptr) &&
              written == fileSize;
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    std::free(file);
    return ok;
}

using Erase = void (*)(HWND window, HDC dc, void* context);

// Microseconds of one erase: the best of a few rounds, each as many erases
// as fit in its time.
double MicrosecondsPerErase(HWND window, HDC dc, Erase erase, void* context)
{
    erase(window, dc, context);
    GdiFlush();
    double best = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int count = 0;
        double start = Now(), elapsed = 0;
        do {
            erase(window, dc, context);
            GdiFlush();
            ++count;
            elapsed = Now() - start;
        } while (elapsed < ROUND_SECONDS);
        double each = elapsed / count * 1e6;
        if (round == 0 || each < best)
            best = each;
    }
    return best;
}

void EraseAsTheWindowDoes(HWND window, HDC dc, void*)
{
    EraseMainWindowBackground(window, dc);
}

// One drawing per tile straight from a file's packed bitmap.
struct FileTile {
    const BITMAPINFO* info;
    const void* bits;
    int side;
};

void EraseOneTileAtATime(HWND window, HDC dc, void* context)
{
    const FileTile* tile = static_cast<const FileTile*>(context);
    RECT area;
    GetClientRect(window, &area);
    for (int y = area.top;; y += tile->side) {
        for (int x = area.left;; x += tile->side) {
            StretchDIBits(dc, x, y, tile->side, tile->side, 0, 0, tile->side, tile->side, tile->bits,
                          tile->info, DIB_RGB_COLORS, SRCCOPY);
            if (x + tile->side >= area.right)
                break;
        }
        if (y + tile->side >= area.bottom)
            break;
    }
}

// The tile file's bytes, for drawing it the old way.
BYTE* ReadPacked(const char* path, FileTile* tile, int side)
{
    HANDLE in = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD size = GetFileSize(in, nullptr);
    BYTE* bytes = static_cast<BYTE*>(std::malloc(size));
    DWORD got = 0;
    if (bytes && (!ReadFile(in, bytes, size, &got, nullptr) || got != size)) {
        std::free(bytes);
        bytes = nullptr;
    }
    CloseHandle(in);
    if (bytes)
        *tile = FileTile{reinterpret_cast<const BITMAPINFO*>(bytes + 14),
                         bytes + reinterpret_cast<const BITMAPFILEHEADER*>(bytes)->bfOffBits, side};
    return bytes;
}

}  // namespace

int main()
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT,
                                  nullptr, nullptr, nullptr, nullptr);
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) {
        std::printf("tile_bench: no window to draw on\n");
        return 1;
    }
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);

    GeneralSettings.UseBitmap = 0;
    ColorTable[CT_DIALOG_BACK] = RGB(192, 192, 192);
    double fill = MicrosecondsPerErase(window, dc, EraseAsTheWindowDoes, nullptr);
    std::printf("erase of %d x %d pixels\n", CLIENT_WIDTH, CLIENT_HEIGHT);
    std::printf("  plain fill                 %9.1f us\n", fill);

    bool withinTarget = false;
    const struct {
        int side;
        int bitCount;
    } tiles[] = {{1, 24}, {8, 24}, {96, 24}, {1, 8}};
    for (const auto& t : tiles) {
        char path[MAX_PATH + 32];
        std::snprintf(path, sizeof path, "%sdaymark-tile-bench-%d.bmp", folder, t.side);
        if (!WriteTile(path, t.side, t.bitCount) || !LoadBackgroundBitmap(nullptr, path)) {
            std::printf("tile_bench: can't make the %d x %d tile\n", t.side, t.side);
            return 1;
        }
        GeneralSettings.UseBitmap = 1;
        GeneralSettings.TileBitmap = 1;
        double tiled = MicrosecondsPerErase(window, dc, EraseAsTheWindowDoes, nullptr);
        FileTile tile{};
        BYTE* packed = ReadPacked(path, &tile, t.side);
        double oneByOne = packed ? MicrosecondsPerErase(window, dc, EraseOneTileAtATime, &tile) : 0;
        std::free(packed);
        std::printf("  %2d x %-2d tiles, %2d bits %9.1f us %6.1f x the fill  (one drawing per tile: %9.1f us, "
                    "%7.1f x)\n",
                    t.side, t.side, t.bitCount, tiled, tiled / fill, oneByOne, oneByOne / fill);
        if (t.side == 1 && t.bitCount == 24)
            withinTarget = tiled <= 5 * fill;
        ReleaseBackgroundBitmap();
        DeleteFileA(path);
    }
    std::printf("1 x 1 tiles of 24 bits within 5 x the plain fill: %s\n", withinTarget ? "yes" : "no");
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return 0;
}
