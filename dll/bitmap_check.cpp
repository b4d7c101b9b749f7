/*
 * Judges a bitmap file by its headers and its length alone. CheckBitmapFile opens the file, takes
 * its size and the first DIB_HEADERS_SIZE bytes and closes it again; CheckDibHeaders then decides,
 * and VerdictOf folds its detailed verdict into the coarser ones of the library.
 */
#include "dll/bitmap_check.h"
#include <cstdint>
#include <cstring>
#include "view/dib_header.h"

namespace {

// A colon counts too, so "C:sky.bmp" is opened as given and not searched for.
bool HasFolder(const char* path)
{
    return std::strchr(path, '\\') != nullptr || std::strchr(path, '/') != nullptr ||
           std::strchr(path, ':') != nullptr;
}

HANDLE OpenForReading(const char* path)
{
    char found[MAX_PATH] = "";
    const char* name = path;
    if (!HasFolder(path)) {
        char* filePart = nullptr;
        DWORD length = SearchPathA(nullptr, path, nullptr, sizeof found, found, &filePart);
        // SearchPathA answers 0 when it finds nothing and the size it needs when the buffer is too
        // small, so the path is whole only when the length is below the buffer's size.
        if (length == 0 || length >= sizeof found)
            return INVALID_HANDLE_VALUE;
        name = found;
    }
    return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

BitmapFileVerdict VerdictOf(DibVerdict verdict)
{
    switch (verdict) {
    case DIB_OK:
        return BITMAP_FILE_OK;
    case DIB_NOT_BMP:
        return BITMAP_FILE_NOT_BMP;
    case DIB_BAD_HEADER_SIZE:
    case DIB_BAD_BIT_COUNT:
    case DIB_BAD_COMPRESSION:
        return BITMAP_FILE_UNSUPPORTED;
    case DIB_TOO_LARGE:
        return BITMAP_FILE_TOO_LARGE;
    default:
        return BITMAP_FILE_DAMAGED;
    }
}

}  // namespace

BitmapFileVerdict CheckBitmapFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return BITMAP_FILE_NOT_OPENED;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return BITMAP_FILE_NOT_OPENED;
    // A file shorter than the headers leaves the rest zero; the checks then
    // refuse it by the real file size.
    uint8_t headers[DIB_HEADERS_SIZE] = {};
    DWORD read = 0;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // A low half of 0xFFFFFFFF can belong to a real size, so only the last error tells it from a
    // failure.
    bool ok = (low != INVALID_FILE_SIZE || GetLastError() == NO_ERROR) &&
              ReadFile(file, headers, sizeof headers, &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return BITMAP_FILE_NOT_OPENED;
    uint64_t size = static_cast<uint64_t>(high) << 32 | low;
    return VerdictOf(CheckDibHeaders(headers, size).verdict);
}
