/*
 * Loads and saves a whole profile one key at a time through the Windows private-profile calls. A
 * load gathers the Item numbers, adds the events in that order, purges past ones and then fills
 * the global settings tables. A save rebuilds the events section from the list and the keys that
 * must survive, then writes the same tables back. Both directions take their key names from shared
 * arrays, so what one writes the other finds.
 */
#include "tests/settings/profile_reference.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "settings/profile_events.h"
#include "settings/profile_keys.h"
#include "settings/setting_text.h"

namespace {

// Walks strings laid end to end, each closed by a zero, until an empty one or length is reached.
// For "a" and "bc" with length 5 the steps are 2 and 3; length 0 gives an empty result.
std::vector<std::string> ZeroSeparated(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> items;
    for (const char* p = buffer.data(); p < buffer.data() + length && *p; p += std::strlen(p) + 1)
        items.push_back(p);
    return items;
}

std::vector<std::string> KeyNames(const char* section, const char* path)
{
    std::vector<char> buffer(1 << 20);
    DWORD length = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), DWORD(buffer.size()), path);
    return ZeroSeparated(buffer, length);
}

// The buffer must hold VALUE_LIMIT characters, since no size is passed in; the system counts the
// closing zero within that limit and cuts what is longer.
void ReadValue(const char* section, const char* key, const char* fallback, char* buffer, const char* path)
{
    GetPrivateProfileStringA(section, key, fallback, buffer, VALUE_LIMIT, path);
}

void LoadReferenceEvents(EventList* list, const char* path)
{
    std::vector<int32_t> numbers;
    for (const std::string& name : KeyNames(EVENTS_SECTION, path)) {
        int32_t n = ItemKeyNumber(name.c_str(), name.size());
        if (n >= 0)
            numbers.push_back(n);
    }
    // Puts Item2 before Item10 whatever the file order, and unique needs equal numbers side by
    // side. A number left in twice would add its event twice, because the loop below looks each
    // one up by its rebuilt name.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    char key[32];
    char value[VALUE_BUFFER_SIZE];
    for (int32_t n : numbers) {
        std::snprintf(key, sizeof key, "Item%d", n);
        if (GetPrivateProfileStringA(EVENTS_SECTION, key, "", value, VALUE_LIMIT, path) > 0 && IsEventLine(value))
            AddEvent(list, value);
    }
}

struct KeptKey {
    std::string name;
    std::string value;
    int32_t number;  // of an Item<number> key that holds no event; -1 for other keys
};

void SaveReferenceEvents(EventList* list, const char* path)
{
    // Keys of [Events] that are not Item<number> stay, and so do Item keys
    // whose value is no event, under their numbers.
    std::vector<char> buffer(1 << 20);
    DWORD length = GetPrivateProfileSectionA(EVENTS_SECTION, buffer.data(), DWORD(buffer.size()), path);
    std::vector<KeptKey> kept;
    std::vector<std::string> seen;  // of keys with one name, the system reads the first
    char value[VALUE_BUFFER_SIZE];
    for (const std::string& line : ZeroSeparated(buffer, length)) {
        size_t equals = line.find('=');
        std::string name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        bool again = false;
        // The comparison ignores case, so Item1 and ITEM1 count as one key and the later line is
        // dropped.
        for (const std::string& other : seen)
            again |= lstrcmpiA(other.c_str(), name.c_str()) == 0;
        seen.push_back(name);
        if (again)
            continue;
        int32_t number = ItemKeyNumber(name.c_str(), name.size());
        // An Item key with an empty value or an event is not kept: events come back from the list,
        // and keeping their old keys too would write them twice.
        if (number >= 0 && (GetPrivateProfileStringA(EVENTS_SECTION, name.c_str(), "", value, VALUE_LIMIT, path) == 0 ||
                            IsEventLine(value)))
            continue;
        kept.push_back({name, equals == std::string::npos ? "" : line.substr(equals + 1), number});
    }
    // Keys that carry -1 come first, in file order thanks to the stable sort, then the numbered
    // ones rising. Both loops below rely on this.
    std::stable_sort(kept.begin(), kept.end(), [](const KeptKey& a, const KeptKey& b) { return a.number < b.number; });
    // A null key deletes the whole section, so whatever must survive has to be in kept by now.
    WritePrivateProfileStringA(EVENTS_SECTION, nullptr, nullptr, path);
    size_t k = 0;
    for (; k < kept.size() && kept[k].number < 0; ++k)
        WritePrivateProfileStringA(EVENTS_SECTION, kept[k].name.c_str(), kept[k].value.c_str(), path);
    char key[32];
    char line[256];
    RewindEvents(list);
    int n = 0;
    // Here n is the next Item number, and a kept key with that number takes it ahead of the event.
    // With two events and a kept Item1, the events become Item0 and Item2. Once the events run
    // out, the remaining kept keys are written under their own names.
    for (EventRecord* record = NextEvent(list); record || k < kept.size(); ++n) {
        if (k < kept.size() && (!record || kept[k].number == n)) {
            WritePrivateProfileStringA(EVENTS_SECTION, kept[k].name.c_str(), kept[k].value.c_str(), path);
            ++k;
            continue;
        }
        std::snprintf(key, sizeof key, "Item%d", n);
        FormatEventLine(line, sizeof line, record);
        WritePrivateProfileStringA(EVENTS_SECTION, key, line, path);
        record = NextEvent(list);
    }
}

void LoadReferenceTables(const char* path)
{
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    ReadValue(GENERAL_SECTION, "Position", "-1 0", value, path);
    ReadPosition(value, &WindowPos);
    ReadValue(GENERAL_SECTION, "BitMap", "wood.bmp", BitmapPath, path);
    for (const GeneralKey& entry : GENERAL_KEYS) {
        ReadValue(GENERAL_SECTION, entry.key, entry.fallback, value, path);
        ReadDecimal(value, &(GeneralSettings.*entry.field));
    }
    ReadValue(GENERAL_SECTION, "RemindBefore", "10", value, path);
    // Set before the parse, so that text from which ReadDecimal stores nothing leaves the default.
    // The bounds come last: 2000 becomes 1440 and -3 becomes 0.
    RemindBefore = 10;
    ReadDecimal(value, &RemindBefore);
    RemindBefore = std::min(std::max(RemindBefore, 0), 1440);
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        std::snprintf(key, sizeof key, "Color%d", n);
        ReadValue(CUSTOM_COLORS_SECTION, key, "000000", value, path);
        ReadHex(value, &CustomColors[n]);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        ReadValue(COLORS_SECTION, COLOR_KEYS[n].key, COLOR_KEYS[n].fallback, value, path);
        ReadHex(value, &ColorTable[n]);
    }
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        ReadValue(FONTS_SECTION, FONT_KEYS[n].key, FONT_KEYS[n].fallback, value, path);
        ParseFont(value, &FontTable[n]);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n)
        ReadValue(SOUNDS_SECTION, SOUND_KEYS[n].key, SOUND_KEYS[n].fallback, SoundTable[n], path);
}

void Write(const char* section, const char* key, const char* value, const char* path)
{
    WritePrivateProfileStringA(section, key, value, path);
}

void SaveReferenceTables(const char* path)
{
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    std::snprintf(value, sizeof value, "%d %d", int(WindowPos.x), int(WindowPos.y));
    Write(GENERAL_SECTION, "Position", value, path);
    // A key spelled otherwise, such as BitMap, is deleted through a null value first, so that the
    // write below creates it anew as exactly Bitmap.
    for (const std::string& name : KeyNames(GENERAL_SECTION, path)) {
        if (lstrcmpiA(name.c_str(), "Bitmap") == 0 && name != "Bitmap") {
            Write(GENERAL_SECTION, name.c_str(), nullptr, path);
            break;
        }
    }
    // The precision stops the copy at the end of the array even if it holds no closing zero.
    std::snprintf(value, sizeof value, "%.*s", int(sizeof BitmapPath - 1), BitmapPath);
    Write(GENERAL_SECTION, "Bitmap", value, path);
    for (const GeneralKey& entry : GENERAL_KEYS) {
        std::snprintf(value, sizeof value, "%d", int(GeneralSettings.*entry.field));
        Write(GENERAL_SECTION, entry.key, value, path);
    }
    std::snprintf(value, sizeof value, "%d", int(RemindBefore));
    Write(GENERAL_SECTION, "RemindBefore", value, path);
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        std::snprintf(key, sizeof key, "Color%d", n);
        std::snprintf(value, sizeof value, "%06x", unsigned(CustomColors[n]));
        Write(CUSTOM_COLORS_SECTION, key, value, path);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        std::snprintf(value, sizeof value, "%06x", unsigned(ColorTable[n]));
        Write(COLORS_SECTION, COLOR_KEYS[n].key, value, path);
    }
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        FormatFont(value, sizeof value, &FontTable[n]);
        Write(FONTS_SECTION, FONT_KEYS[n].key, value, path);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n) {
        std::snprintf(value, sizeof value, "%.*s", int(PATH_FIELD_SIZE - 1), SoundTable[n]);
        Write(SOUNDS_SECTION, SOUND_KEYS[n].key, value, path);
    }
}

}  // namespace

EventList* ReferenceLoad(const char* path)
{
    EventList* list = CreateEmptyEventList();
    LoadReferenceEvents(list, path);
    PurgePastEvents(list);
    LoadReferenceTables(path);
    return list;
}

void ReferenceSave(EventList* list, const char* path)
{
    SaveReferenceEvents(list, path);
    SaveReferenceTables(path);
}
