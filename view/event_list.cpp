#include "view/event_list.h"
#include "calendar/repeating_events.h"
#include "view/list_lines.h"
#include "view/regional_texts.h"
#include "view/window_place.h"
#include "base/program.h"
#include "view/sounds.h"
#include "resources/resource.h"
#include "settings/settings.h"

int HasUpcomingEvents;
int EventTextOffset;
HBRUSH ListBackBrush;

namespace {

// What a rebuild measures with and adds to: the list's device context,
// with the Events font selected, and the list itself.
struct ListFill {
    HDC dc;
    ListLines* lines;  // where the lines are kept, or null to add them to the list
    HWND list;
    // The font's character widths, for a quick test that a text fits; only
    // a text that may not fit is measured.
    bool haveWidths;
    int slack;
    int widths[256];
};

HFONT EventsFont()
{
    return static_cast<HFONT>(CreatedFonts[FT_EVENTS]);
}

// Selects the Events font when there is one; returns what to put back.
HGDIOBJ SelectEventsFont(HDC dc)
{
    HFONT font = EventsFont();
    return font ? SelectObject(dc, font) : nullptr;
}

void RestoreFont(HDC dc, HGDIOBJ previous)
{
    if (previous)
        SelectObject(dc, previous);
}

int MeasureText(const char* text, int length, void* context)
{
    SIZE size{};
    HDC dc = static_cast<ListFill*>(context)->dc;
    if (!dc || length <= 0 || !GetTextExtentPointA(dc, text, length, &size))
        return 0;
    return size.cx;
}

// Every event line is measured, and measuring is the most of a rebuild's
// time: a text whose widths add up well within the room fits for sure. Each
// character's width may be rounded down by a pixel, and the font may add its
// overhang and a wider last character, so the sum is taken that much larger.
void ReadCharacterWidths(ListFill* fill)
{
    TEXTMETRICA metrics{};
    fill->haveWidths = fill->dc && GetTextMetricsA(fill->dc, &metrics) &&
                       GetCharWidthA(fill->dc, 0, 255, fill->widths);
    fill->slack = metrics.tmMaxCharWidth + metrics.tmOverhang;
}

bool SureToFit(const ListFill& fill, const char* text, int length, int room)
{
    if (!fill.haveWidths)
        return false;
    int64_t sum = fill.slack;
    for (int i = 0; i < length; ++i)
        sum += fill.widths[static_cast<unsigned char>(text[i])] + 1;
    return sum <= room;
}

// Where the character widths run past the room: as a rule exactly where
// the text's width does.
int EstimatedFit(const ListFill& fill, const char* text, int length, int room)
{
    int64_t sum = 0;
    for (int i = 0; i < length; ++i) {
        sum += fill.widths[static_cast<unsigned char>(text[i])];
        if (sum > room)
            return i;
    }
    return length;
}

// The system's count of the characters that fit.
int SystemFit(const ListFill& fill, const char* text, int length, int room)
{
    int fit = 0;
    SIZE size{};
    if (!GetTextExtentExPointA(fill.dc, text, length, room, &fit, nullptr, &size) || fit < 0 || fit > length)
        return 0;
    return fit;
}

// How many leading characters fit in room: a first answer from the
// character widths (or the system's count), checked against the widths of
// whole texts, which are what a line must keep to, and moved until it
// holds; as a rule two measurements.
int FitText(const char* text, int length, int room, void* context)
{
    const ListFill& fill = *static_cast<ListFill*>(context);
    if (length <= 0 || room < 0)
        return 0;
    // Without a device context every text measures 0 wide.
    if (!fill.dc || SureToFit(fill, text, length, room))
        return length;
    int fit = fill.haveWidths ? EstimatedFit(fill, text, length, room) : SystemFit(fill, text, length, room);
    while (fit < length && MeasureText(text, fit + 1, context) <= room)
        ++fit;
    while (fit > 0 && MeasureText(text, fit, context) > room)
        --fit;
    return fit;
}

// Composed lines are kept beside the list: the new ones go to FreshLines,
// and what the list box shows is ShownLines, of the list ShownList.
ListLines ShownLines;
ListLines FreshLines;
HWND ShownList;

void InsertListLine(HWND list, int32_t index, const char* line);

void KeepLine(const char* line, void* context)
{
    if (line[0] == '\0')
        return;
    ListFill* fill = static_cast<ListFill*>(context);
    if (fill->lines)
        AppendListLine(fill->lines, line);
    else
        InsertListLine(fill->list, -1, line);
}

// The list keeps a line's code as the item's data and only what is shown
// as its text, which screen readers read.
void InsertListLine(HWND list, int32_t index, const char* line)
{
    LRESULT at = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line + 1));
    if (at >= 0)
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<unsigned char>(line[0]));
}

// Every line anew, with the storage for all of them reserved first.
void FillList(HWND list, const ListLines& lines)
{
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_INITSTORAGE, static_cast<WPARAM>(lines.count), static_cast<LPARAM>(lines.used));
    for (int32_t i = 0; i < lines.count; ++i)
        InsertListLine(list, -1, ListLineAt(lines, i));
}

// Only the lines that differ: the ones before and after them stay, and so
// does the list's scroll position.
void ReplaceSpan(HWND list, const ListLines& lines, const ChangedSpan& span)
{
    for (int32_t i = span.first; i < span.shownEnd; ++i)
        SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(span.first), 0);
    for (int32_t i = span.first; i < span.freshEnd; ++i)
        InsertListLine(list, i, ListLineAt(lines, i));
}

// A few changed lines are put in their place; many are cheaper written anew,
// since each one taken out or put in moves the list box's lines after it.
constexpr int32_t SMALL_CHANGE_LINES = 32;

int32_t ChangedLines(const ChangedSpan& span)
{
    return (span.shownEnd - span.first) + (span.freshEnd - span.first);
}

// The list shows what ShownLines holds only while it is the same list box
// with the same number of lines; anything else is filled anew.
bool ListShowsKeptLines(HWND list)
{
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    return list == ShownList && count == ShownLines.count;
}

// Brings the list box to the fresh lines with its drawing suspended, so
// that it is drawn once, after the change.
void ShowFreshLines(HWND list)
{
    bool kept = ListShowsKeptLines(list);
    ChangedSpan span = FindChangedSpan(kept ? ShownLines : ListLines{}, FreshLines);
    if (kept && SpanIsEmpty(span))
        return;
    if (kept && ChangedLines(span) <= 2) {
        // One or two lines: the list box draws them itself, which costs
        // less than its drawing suspended and restored.
        ReplaceSpan(list, FreshLines, span);
    } else {
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        if (kept && ChangedLines(span) <= SMALL_CHANGE_LINES)
            ReplaceSpan(list, FreshLines, span);
        else
            FillList(list, FreshLines);
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    ListLines previous = ShownLines;
    ShownLines = FreshLines;
    FreshLines = previous;
    ShownList = list;
}

// Room for text: the client width less a scroll bar and a small margin.
int TextRoom(HWND list)
{
    RECT client{};
    if (!GetClientRect(list, &client))
        return 0;
    return client.right - client.left - GetSystemMetrics(SM_CXVSCROLL) - 4;
}

// Fetches one line, its code first, into the buffer; false when there is
// none that fits.
bool ReadListLine(HWND list, int index, char (&line)[LIST_LINE_SIZE])
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length < 0 || length >= static_cast<LRESULT>(sizeof line - 1))
        return false;
    LRESULT code = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (code == LB_ERR || code <= 0 || code > 255)
        return false;
    line[0] = static_cast<char>(code);
    LRESULT copied = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(line + 1));
    if (copied == LB_ERR)
        return false;
    line[sizeof line - 1] = '\0';
    return true;
}

// Grows or shrinks a window's height by delta, keeping its place. Never
// activating: a rebuild at midnight must not take the keyboard from the
// program the user is typing in.
void ResizeHeightBy(HWND window, int delta, UINT flags)
{
    RECT frame{};
    if (!GetWindowRect(window, &frame))
        return;
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + delta,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
}

// A minimised window, shown or hidden in the tray, is resized where it
// will be restored to; it stays minimised or hidden as it is.
void ResizeRestoredHeightBy(HWND window, int delta)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return;
    placement.rcNormalPosition.bottom += delta;
    placement.showCmd = IsWindowVisible(window) ? SW_SHOWMINNOACTIVE : SW_HIDE;
    SetWindowPlacement(window, &placement);
}

}  // namespace

// Composes the lines into the kept lines, or with none straight into the list.
static void ComposeLines(HWND list, ListLines* lines)
{
    // Without a device context every text measures 0 wide; the lines are
    // still composed.
    HDC dc = GetDC(list);
    HGDIOBJ previous = dc ? SelectEventsFont(dc) : nullptr;
    ListFill fill{dc, lines, list, false, 0, {}};
    ReadCharacterWidths(&fill);
    LineSink sink{MeasureText, KeepLine, &fill, TextRoom(list), FitText, RegionalDayMonth()};
    HasUpcomingEvents = ComposeEventLines(sink, Events, Today, LookAheadTable, GeneralSettings.LookAhead,
                                          GeneralSettings.BulletChar, &RepeatingEvents);
    if (dc) {
        RestoreFont(dc, previous);
        ReleaseDC(list, dc);
    }
}

// Without memory to keep the lines they are added as they come, as a
// list box holds them.
static void FillListUnkept(HWND list)
{
    ClearListLines(&ShownLines);
    ShownList = nullptr;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    ComposeLines(list, nullptr);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void RebuildEventList(HWND mainWindow)
{
    HasUpcomingEvents = 0;
    HWND list = GetDlgItem(mainWindow, IDC_EVENT_LIST);
    if (!list)
        return;
    ClearListLines(&FreshLines);
    ComposeLines(list, &FreshLines);
    if (FreshLines.failed)
        FillListUnkept(list);
    else
        ShowFreshLines(list);
    if (GeneralSettings.AltLayout == 0)
        FitEventList(mainWindow);
}

int MeasureEventItem()
{
    // While the list is being created it cannot be found yet; the screen
    // has the same metrics for the font.
    HWND list = MainWindow() ? GetDlgItem(MainWindow(), IDC_EVENT_LIST) : nullptr;
    HDC dc = GetDC(list);
    TEXTMETRICA metrics{};
    if (dc) {
        HGDIOBJ previous = SelectEventsFont(dc);
        if (!GetTextMetricsA(dc, &metrics))
            metrics = TEXTMETRICA{};
        RestoreFont(dc, previous);
        ReleaseDC(list, dc);
    }
    EventTextOffset = metrics.tmInternalLeading - 1;
    int height = metrics.tmHeight - metrics.tmInternalLeading + 1;
    return height > 0 ? height : 1;
}

void FitEventList(HWND mainWindow)
{
    HWND list = GetDlgItem(mainWindow, IDC_EVENT_LIST);
    if (!list)
        return;
    int itemHeight = MeasureEventItem();
    if (SendMessageA(list, LB_GETITEMHEIGHT, 0, 0) != itemHeight)
        SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(itemHeight, 0));

    int most = GeneralSettings.EventLines < 1 ? 1 : GeneralSettings.EventLines;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    int lines = count == LB_ERR || count < 1 ? 1 : static_cast<int>(count);
    if (lines > most)
        lines = most;

    RECT client{};
    if (!GetClientRect(list, &client))
        return;
    int delta = itemHeight * lines + 2 - (client.bottom - client.top);
    if (delta == 0)
        return;  // a resize to the same size still costs the window a round of messages
    ResizeHeightBy(list, delta, SWP_NOREDRAW);
    if (IsIconic(mainWindow)) {
        ResizeRestoredHeightBy(mainWindow, delta);
    } else {
        ResizeHeightBy(mainWindow, delta, 0);
        // A window grown at midnight must not reach below the work area.
        if (delta > 0)
            KeepInsideWorkArea(mainWindow);
    }
}

void PlayListSound(HWND mainWindow)
{
    if (!GeneralSettings.UseSound)
        return;
    char line[LIST_LINE_SIZE];
    HWND list = GetDlgItem(mainWindow, IDC_EVENT_LIST);
    if (!list || !ReadListLine(list, 0, line))
        return;
    int slot = LineSoundSlot(line[0]);
    if (slot >= 0)
        PlaySoundSlot(slot);
}

LRESULT OnMeasureEventItem(MEASUREITEMSTRUCT* item)
{
    item->itemHeight = static_cast<UINT>(MeasureEventItem());
    return TRUE;
}

void DrawEventItem(const DRAWITEMSTRUCT* item)
{
    if (item->CtlType != ODT_LISTBOX || item->itemID == static_cast<UINT>(-1))
        return;
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    char line[LIST_LINE_SIZE];
    if (!ReadListLine(item->hwndItem, static_cast<int>(item->itemID), line))
        return;

    HDC dc = item->hDC;
    SetTextColor(dc, ColorTable[LineColorSlot(line[0])]);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectEventsFont(dc);
    TextOutA(dc, 2, item->rcItem.top - EventTextOffset, line + 1, lstrlenA(line + 1));
    RestoreFont(dc, previous);
}

HBRUSH OnListBackgroundRequest()
{
    // A new brush at every request, so a changed colour shows at once.
    DeleteListBackBrush();
    CreateListBackBrush();
    return ListBackBrush;
}

void CreateListBackBrush()
{
    ListBackBrush = CreateSolidBrush(ColorTable[CT_EVENT_BACK]);
}

void DeleteListBackBrush()
{
    if (ListBackBrush)
        DeleteObject(ListBackBrush);
    ListBackBrush = nullptr;
}
