/*
 * Supplies a clock with a settable date and reads the dialog's list and default button by
 * messages. SetToday has to run before the clock is read, or the date is all zeros.
 */
#include "tests/dll/editor_fixture.h"
#include "dll/editor_ids.h"
#include "tests/support/dialogs.h"

namespace {

SYSTEMTIME FakeNow;

}  // namespace

void WINAPI FakeLocalTime(LPSYSTEMTIME now) { *now = FakeNow; }

void SetToday(int year, int month, int day)
{
    // Clears what an earlier call left; weekday, minutes and seconds stay zero.
    FakeNow = {};
    FakeNow.wYear = static_cast<WORD>(year);
    FakeNow.wMonth = static_cast<WORD>(month);
    FakeNow.wDay = static_cast<WORD>(day);
    FakeNow.wHour = 12;
}

std::vector<std::string> Shown(HWND dialog)
{
    HWND items = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    std::vector<std::string> shown;
    for (int i = 0; i < ListCount(items); ++i)
        shown.push_back(ListLine(items, i));
    return shown;
}

int DefaultButton(HWND dialog) { return LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)); }
