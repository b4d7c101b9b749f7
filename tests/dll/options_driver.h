// Test helpers for the options dialog: a set of tables as the program hands
// them over, and driving the real sheet from a second thread while
// DMConfigure runs it modally on the test's thread. The steps a person takes
// on the sheet and its pages are those of tests/support/dialogs.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include "dll/options_values.h"
#include "tests/support/dialogs.h"

struct ProgramTables {
    int32_t general[GENERAL_SETTING_COUNT];
    int32_t flags[CHANGE_FLAG_COUNT];
    COLORREF colors[COLOR_SLOT_COUNT];
    COLORREF customColors[CUSTOM_COLOR_COUNT];
    LOGFONTA fonts[FONT_SLOT_COUNT];
    HFONT created[FONT_SLOT_COUNT];
    char sounds[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];
    char bitmapPath[PATH_FIELD_SIZE];
    int32_t remindBefore;
    bool handsRemindBefore;  // called through DMConfigureEx, else DMConfigure
    // Called through DMConfigureMore with this record when set; room after
    // it shows what a library must leave alone.
    bool handsMore;
    MoreSettings more;
    int32_t afterMore[2];

    // The program's defaults, the fonts created from their descriptions,
    // and the change flags filled with a value DMConfigure must overwrite.
    void SetDefaults();
    void DeleteFonts();
    OptionsTables View();
};

constexpr int32_t GARBAGE_FLAG = 0x5A5A5A5A;

enum OptionsPage { PAGE_GENERAL, PAGE_COLORS, PAGE_FONTS, PAGE_SOUNDS, PAGE_BACKGROUND };

// What the driving thread reports back; checked once DMConfigure returned.
struct DriveResult {
    bool finished = false;  // the script ran to its end and the sheet closed
    std::string failure;    // where the script stopped when it did not
};

using SheetScript = std::function<bool(HWND sheet, DriveResult* result)>;

// Calls DMConfigure with the tables and runs script against the sheet from
// another thread. A script that stops early returns false; the sheet is
// then cancelled so the test can report it.
DriveResult RunOptionsSheet(ProgramTables* tables, const SheetScript& script, HWND owner = nullptr);
