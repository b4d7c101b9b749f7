// The options sheet for the layout probe, each of its pages shown in turn.
#include <windows.h>
#include <commctrl.h>
#include "tests/dll/dialog_layout.h"
#include "tests/dll/options_driver.h"

// Shows each page of the options sheet in turn and inspects it while it is up, then cancels the
// sheet; a run that does not finish adds its reason as a further fault.
void InspectOptions(Findings* found)
{
    // Indexed by the page number, so the order follows PAGE_GENERAL to PAGE_BACKGROUND.
    static const char* const PAGE_NAMES[] = {"General", "Colours", "Fonts", "Sounds", "Background"};
    ProgramTables tables;
    tables.SetDefaults();
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
        for (int page = PAGE_GENERAL; page <= PAGE_BACKGROUND; ++page) {
            ShowPage(sheet, page);
            InspectSheet(sheet, PAGE_NAMES[page], found);
        }
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    tables.DeleteFonts();
    if (!result.finished)
        found->faults.push_back("options sheet: " + result.failure);
}

