#include "tests/dll/dialog_layout.h"
#include <commctrl.h>
#include <cstdio>
#include "tests/support/dialogs.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string ClassOf(HWND control)
{
    char name[64] = "";
    GetClassNameA(control, name, sizeof name);
    return name;
}

std::string TextOfControl(HWND control)
{
    char text[512] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

std::string NameOf(HWND control)
{
    return ClassOf(control) + " " + std::to_string(GetDlgCtrlID(control)) + " \"" + TextOfControl(control) + "\"";
}

LONG StyleOf(HWND control) { return GetWindowLongA(control, GWL_STYLE); }

bool IsButtonKind(HWND control, LONG kind)
{
    return _stricmp(ClassOf(control).c_str(), "Button") == 0 && (StyleOf(control) & BS_TYPEMASK) == kind;
}

bool IsGroupBox(HWND control) { return IsButtonKind(control, BS_GROUPBOX); }

bool IsCheckOrRadio(HWND control)
{
    LONG kind = StyleOf(control) & BS_TYPEMASK;
    return _stricmp(ClassOf(control).c_str(), "Button") == 0 &&
           (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
            kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE);
}

bool IsPushButton(HWND control)
{
    return IsButtonKind(control, BS_PUSHBUTTON) || IsButtonKind(control, BS_DEFPUSHBUTTON);
}

// A static control that shows text, as opposed to an icon or a drawing.
bool IsTextLabel(HWND control)
{
    if (_stricmp(ClassOf(control).c_str(), "Static") != 0)
        return false;
    LONG kind = StyleOf(control) & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_LEFTNOWORDWRAP ||
           kind == SS_SIMPLE;
}

// The rectangle of a text drawn in the control's own font, wrapped at
// `wrapWidth` when it is not 0, as the control draws it.
RECT TextBox(HWND control, const std::string& text, int wrapWidth, bool prefix)
{
    RECT box = {0, 0, wrapWidth, 0};
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    UINT format = DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE) | (prefix ? 0 : DT_NOPREFIX);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return box;
}

// Half the width of a digit: the gap a check box leaves before its text.
int CheckTextGap(HWND control)
{
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE digit = {};
    GetTextExtentPoint32A(dc, "0", 1, &digit);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return digit.cx / 2;
}

// Whether the control's text shows whole in it; the reason when not.
std::string TextFault(HWND control)
{
    const std::string text = TextOfControl(control);
    RECT client = {};
    GetClientRect(control, &client);
    const bool prefix = !(IsTextLabel(control) && (StyleOf(control) & SS_NOPREFIX));
    if (IsTextLabel(control) && !text.empty()) {
        bool wraps = (StyleOf(control) & SS_TYPEMASK) != SS_LEFTNOWORDWRAP &&
                     (StyleOf(control) & SS_TYPEMASK) != SS_SIMPLE;
        RECT box = TextBox(control, text, wraps ? Width(client) : 0, prefix);
        if (Width(box) > Width(client) || Height(box) > Height(client))
            return "text needs " + Describe(box) + " in " + Describe(client);
        return "";
    }
    if (text.empty())
        return "";
    RECT box = TextBox(control, text, 0, prefix);
    int needed = Width(box);
    int height = Height(box);
    if (IsPushButton(control)) {
        needed += 6;  // the button's edges on each side, and a pixel to spare
        height += 4;
    } else if (IsCheckOrRadio(control)) {
        // The box is 12 pixels and one at 96 dots per inch, in proportion above.
        needed += MulDiv(12, DisplayDpi(), 96) + 1 + CheckTextGap(control);
    } else if (IsGroupBox(control)) {
        needed += 16;  // the frame's run before the caption and after it
    } else {
        return "";
    }
    if (needed > Width(client) || height > Height(client))
        return "text needs " + std::to_string(needed) + "x" + std::to_string(height) + " in " + Describe(client);
    return "";
}

// Every choice of a drop-down list shows whole beside its arrow.
std::string ChoiceFault(HWND control)
{
    if (_stricmp(ClassOf(control).c_str(), "ComboBox") != 0)
        return "";
    RECT client = {};
    GetClientRect(control, &client);
    int room = Width(client) - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE);
    LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        if (SendMessageA(control, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof text))
            continue;
        SendMessageA(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        RECT box = TextBox(control, text, 0, false);
        if (Width(box) > room)
            return std::string("choice \"") + text + "\" needs " + std::to_string(Width(box)) + " of " +
                   std::to_string(room);
    }
    return "";
}

struct Placed {
    HWND control;
    RECT rect;  // in the client coordinates of its dialog or page
};

// The shown child windows of a dialog, pages of a sheet left out.
std::vector<Placed> ShownControls(HWND dialog)
{
    std::vector<Placed> shown;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || ClassOf(child) == "#32770")
            continue;
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        shown.push_back({child, rect});
    }
    return shown;
}

}  // namespace

int DisplayDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

void InspectDialog(HWND dialog, const std::string& where, Findings* found)
{
    ++found->dialogs;
    RECT area = {};
    GetClientRect(dialog, &area);
    const std::vector<Placed> controls = ShownControls(dialog);
    for (size_t i = 0; i < controls.size(); ++i) {
        const Placed& a = controls[i];
        ++found->controls;
        const std::string name = where + ": " + NameOf(a.control);
        if (!Contains(area, a.rect))
            found->faults.push_back(name + " at " + Describe(a.rect) + " lies outside " + Describe(area));
        for (const std::string& fault : {TextFault(a.control), ChoiceFault(a.control)})
            if (!fault.empty())
                found->faults.push_back(name + ": " + fault);
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& b = controls[j];
            if (!Overlap(a.rect, b.rect))
                continue;
            if ((IsGroupBox(a.control) && Contains(a.rect, b.rect)) ||
                (IsGroupBox(b.control) && Contains(b.rect, a.rect)))
                continue;
            found->faults.push_back(name + " at " + Describe(a.rect) + " overlaps " + NameOf(b.control) + " at " +
                                    Describe(b.rect));
        }
    }
}

// The page shown in the sheet lies inside the sheet and in the part of the
// tab control that is given to pages; its controls inside the page.
void InspectSheet(HWND sheet, const std::string& pageName, Findings* found)
{
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    if (!page || !tab) {
        found->faults.push_back(pageName + ": no page or no tab control");
        return;
    }
    RECT pageRect = {}, display = {}, area = {};
    GetWindowRect(page, &pageRect);
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&pageRect), 2);
    GetClientRect(sheet, &area);
    GetWindowRect(tab, &display);
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&display), 2);
    if (!Contains(area, pageRect) || !Contains(display, pageRect))
        found->faults.push_back(pageName + " page at " + Describe(pageRect) + " lies outside the sheet " +
                                Describe(area) + " or its tab's room " + Describe(display));
    InspectDialog(sheet, "sheet with " + pageName, found);
    InspectDialog(page, pageName + " page", found);
}

HWND WaitForShown(const char* caption)
{
    HWND dialog = WaitForDialog(caption);
    // The sheet and the editor place and fill their controls before they show.
    if (dialog)
        WaitFor([&] { return IsWindowVisible(dialog) != FALSE; });
    return dialog;
}

