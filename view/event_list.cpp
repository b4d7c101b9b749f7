#include "view/event_list.h"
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
    HWND list;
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

// The list keeps a line's code as the item's data and only what is shown
// as its text, which screen readers read.
void AddListLine(const char* line, void* context)
{
    if (line[0] == '\0')
        return;
    HWND list = static_cast<ListFill*>(context)->list;
    LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line + 1));
    if (index >= 0)
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<unsigned char>(line[0]));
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

void RebuildEventList(HWND mainWindow)
{
    HasUpcomingEvents = 0;
    HWND list = GetDlgItem(mainWindow, IDC_EVENT_LIST);
    if (!list)
        return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int room = TextRoom(list);

    // Without a device context every text measures 0 wide; the lines are
    // still added.
    HDC dc = GetDC(list);
    HGDIOBJ previous = dc ? SelectEventsFont(dc) : nullptr;
    ListFill fill{dc, list};
    LineSink sink{MeasureText, AddListLine, &fill, room};
    HasUpcomingEvents = ComposeEventLines(sink, Events, Today, LookAheadTable,
                                          GeneralSettings.LookAhead, GeneralSettings.BulletChar);
    if (dc) {
        RestoreFont(dc, previous);
        ReleaseDC(list, dc);
    }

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
    ResizeHeightBy(list, delta, SWP_NOREDRAW);
    if (IsIconic(mainWindow))
        ResizeRestoredHeightBy(mainWindow, delta);
    else
        ResizeHeightBy(mainWindow, delta, 0);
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
