#include "view/day_button_texts.h"
#include <cstring>
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "view/day_text.h"

void UpdateDayButtonTexts(HWND window)
{
    // Counted by the grid's last build, which a refresh runs first.
    const int32_t* counts = MonthEventCounts;
    for (int k = 1; k <= DAY_BUTTON_COUNT; ++k) {
        HWND button = GetDlgItem(window, IDC_DAY_BASE + k);
        if (!button)
            continue;
        char text[DAY_TEXT_SIZE] = "";
        CalendarDate date;
        if (DateOfCell(DisplayedDate, MonthGrid, k, &date))
            FormatDayText(date, (DayCells[k] & CELL_TODAY) != 0, counts[date.day], text, sizeof text);
        // The button's own WM_SETTEXT would draw it at once, and the grid
        // is drawn again after a change anyway: the text is stored by the
        // default procedure (which tells screen readers of the new name)
        // and drawn with the rest of the grid.
        char current[DAY_TEXT_SIZE] = "";
        GetWindowTextA(button, current, sizeof current);
        if (std::strcmp(current, text) != 0)
            DefWindowProcA(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
}
