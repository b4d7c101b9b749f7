#include "tests/view/bitmap_fixtures.h"
#include "base/app_state.h"
#include "settings/settings.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "view/background_bitmap.h"

namespace {

void Put(std::string& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string BmpBytes(const BmpFields& fields)
{
    bool core = fields.headerSize == 12;
    uint32_t entrySize = core ? 3 : 4;
    uint32_t masksAfter = fields.headerSize == 40 ? 4 * static_cast<uint32_t>(fields.masks.size()) : 0;
    uint32_t bitsAt = 14 + fields.headerSize + masksAfter + entrySize * static_cast<uint32_t>(fields.colors.size()) +
                      fields.gap;
    uint32_t offBits = fields.offBits < 0 ? bitsAt : static_cast<uint32_t>(fields.offBits);
    std::string bytes;
    Put(bytes, 0x4D42, 2);
    Put(bytes, bitsAt + static_cast<uint32_t>(fields.bits.size()), 4);
    Put(bytes, 0, 4);
    Put(bytes, offBits, 4);
    Put(bytes, fields.headerSize, 4);
    if (core) {
        Put(bytes, static_cast<uint32_t>(fields.width), 2);
        Put(bytes, static_cast<uint32_t>(fields.height), 2);
        Put(bytes, 1, 2);
        Put(bytes, fields.bitCount, 2);
    } else {
        Put(bytes, static_cast<uint32_t>(fields.width), 4);
        Put(bytes, static_cast<uint32_t>(fields.height), 4);
        Put(bytes, 1, 2);
        Put(bytes, fields.bitCount, 2);
        Put(bytes, fields.compression, 4);
        Put(bytes, fields.sizeImage, 4);
        Put(bytes, 2835, 4);
        Put(bytes, 2835, 4);
        Put(bytes, fields.clrUsed, 4);
        Put(bytes, 0, 4);
        for (uint32_t mask : fields.masks)
            Put(bytes, mask, 4);
        // The rest of a V4 or V5 header (colour space, gamma, intent) stays 0.
        while (bytes.size() < 14 + fields.headerSize)
            bytes.push_back(0);
    }
    for (COLORREF c : fields.colors) {
        bytes.push_back(static_cast<char>(GetBValue(c)));
        bytes.push_back(static_cast<char>(GetGValue(c)));
        bytes.push_back(static_cast<char>(GetRValue(c)));
        if (!core)
            bytes.push_back(0);
    }
    bytes.append(fields.gap, '\x55');
    bytes.append(fields.bits.begin(), fields.bits.end());
    return bytes;
}

void WriteBmp(const std::string& path, const BmpFields& fields)
{
    WriteWholeFile(path, BmpBytes(fields));
}

namespace {

// Under Wine with no window manager, every closing message box waits two
// seconds for the X server to report its window withdrawn. Unmanaged
// windows skip that wait; the setting is read when the display driver
// starts, before the first window, and concerns this program only.
struct UnmanagedUnderWine {
    UnmanagedUnderWine()
    {
        char module[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
        if (length == 0 || length >= sizeof module)
            return;
        const char* name = module;
        for (const char* at = module; *at; ++at)
            if (*at == '\\' || *at == '/')
                name = at + 1;
        SetAppDefault(name, "X11 Driver", "Managed", "N");
    }
} unmanagedUnderWine;

}  // namespace

void ResetBitmapState()
{
    ReleaseBackgroundBitmap();
    GeneralSettings.TileBitmap = 0;
    GeneralSettings.UseBitmap = 0;
    AppState.mainWindow = nullptr;
}
