// The profile document: any bytes parse, answer lookups, take changes and
// write back; the written text parses again to the same values, and a
// document left unchanged writes the file back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "settings/profile_document.h"

namespace {

// The heap copy gives ParseProfile a writable buffer, and the extra byte keeps the allocation
// above zero for empty input, so null can only mean a failed allocation. The length passed on
// leaves that byte out. Nothing here frees the copy after the call.
bool Parse(ProfileDocument* document, const char* data, size_t size)
{
    char* copy = static_cast<char*>(std::malloc(size + 1));
    if (!copy)
        return false;
    std::memcpy(copy, data, size);
    return ParseProfile(document, copy, size);
}

const char* SECTIONS[] = {"General", "Events", "Colors", " fonts ", "Custom Colors", "Notes"};
const char* KEYS[] = {"Position", "BitMap", "Item0", "Item1", "MonthName", "x", ";c"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProfileDocument document;
    if (!Parse(&document, reinterpret_cast<const char*>(data), size))
        return 0;
    ProfileText unchanged = {};
    // This comparison has to run before the edits below, since only an untouched document must
    // give back the input's bytes.
    if (WriteProfileText(&document, &unchanged) &&
        (unchanged.length != size || std::memcmp(unchanged.data, data, size) != 0))
        std::abort();
    FreeText(&unchanged);

    // Changes chosen by the input's first bytes.
    char value[32];
    // Each of the first eight bytes makes one edit. Byte 138 gives section 138 % 6 = 0, "General",
    // key 17 % 7 = 3, "Item1", and action 138 >> 6 = 2, which deletes that key. Values below 128
    // write.
    for (size_t i = 0; i < size && i < 8; ++i) {
        const char* section = SECTIONS[data[i] % 6];
        const char* key = KEYS[(data[i] >> 3) % 7];
        switch (data[i] >> 6) {
        case 0:
        case 1:
            std::memcpy(value, "v", 2);
            // The letter tells which step wrote last, 'a' for the first byte to 'h' for the
            // eighth.
            value[0] = static_cast<char>('a' + i);
            WriteProfileString(&document, section, key, value);
            break;
        case 2: DeleteProfileKey(&document, section, key); break;
        default: DeleteProfileSection(&document, section); break;
        }
    }
    ProfileText written = {};
    if (WriteProfileText(&document, &written)) {
        ProfileDocument again;
        if (Parse(&again, written.data, written.length)) {
            char first[300], second[300];
            for (const char* section : SECTIONS)
                for (const char* key : KEYS) {
                    // Both reads share a default and a buffer size, so a missing key or a cut
                    // value must come out alike.
                    size_t a = ReadProfileString(&document, section, key, "-", first, sizeof first);
                    size_t b = ReadProfileString(&again, section, key, "-", second, sizeof second);
                    if (a != b || std::strcmp(first, second) != 0)
                        std::abort();
                }
            FreeProfile(&again);
        }
    }
    FreeText(&written);
    FreeProfile(&document);
    return 0;
}
