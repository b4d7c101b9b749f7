#include "dll/options_fields.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include "dll/bounded_text.h"
#include "dll/options_dialog.h"
#include "dll/options_ids.h"
#include "settings/setting_text.h"
#include "settings/settings.h"

namespace {

constexpr int TEXT_SIZE = 256;
constexpr int BROWSE_BUFFER_SIZE = 1024;  // room for any name, so a long one can be refused
constexpr int PATH_LIMIT = PATH_FIELD_SIZE - 1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void RefuseLongPath(HWND page, int control)
{
    char message[TEXT_SIZE];
    LoadOptionsText(IDS_OPT_PATH_TOO_LONG, message, sizeof message);
    RefuseField(page, control, message);
}

// Where the file dialog opens: in the folder the current name gives (kept
// with its separator, so that a drive's root stays one), or in the
// program's own folder, where the files it comes with lie, for a name
// without one. Left to itself the dialog would open where the last file of
// any kind was chosen.
void StartFolderFor(const char* name, char* folder, size_t size)
{
    const char* end = nullptr;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            end = c + 1;
    folder[0] = '\0';
    if (end != nullptr) {
        size_t length = static_cast<size_t>(end - name);
        if (length < size) {
            memcpy(folder, name, length);
            folder[length] = '\0';
        }
        return;
    }
    DWORD length = GetModuleFileNameA(nullptr, folder, static_cast<DWORD>(size));
    if (length == 0 || length >= size) {
        folder[0] = '\0';
        return;
    }
    char* last = strrchr(folder, '\\');
    if (last != nullptr)
        last[1] = '\0';
    else
        folder[0] = '\0';
}

}  // namespace

bool ParseBoundedNumber(const char* text, int32_t low, int32_t high, int32_t* value)
{
    int32_t number = 0;
    const char* rest = ScanDecimal(text, &number);
    if (!rest)
        return false;
    while (IsBlank(*rest))
        ++rest;
    // A number far out of range is clamped by the scan, so the bounds refuse it.
    if (*rest != '\0' || number < low || number > high)
        return false;
    *value = number;
    return true;
}

void LoadOptionsText(UINT id, char* buffer, int size)
{
    if (LoadStringA(DllInstance, id, buffer, size) <= 0)
        buffer[0] = '\0';
}

void RefuseField(HWND page, int control, const char* message)
{
    char caption[TEXT_SIZE];
    LoadOptionsText(IDS_OPT_MESSAGE_CAPTION, caption, sizeof caption);
    // The focus moves to the field before the box too: the sheet gives the
    // focus back to where it was when the box took it, and under some
    // window systems it does so only after the box has returned.
    HWND field = GetDlgItem(page, control);
    SetFocus(field);
    MessageBoxA(GetParent(page), message, caption, MB_OK | MB_ICONSTOP);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

bool ReadNumberField(HWND page, int control, UINT nameId, int32_t low, int32_t high,
                     int32_t* value, bool report)
{
    char text[TEXT_SIZE] = "";
    GetDlgItemTextA(page, control, text, sizeof text);
    if (ParseBoundedNumber(text, low, high, value))
        return true;
    if (report) {
        char name[TEXT_SIZE], format[TEXT_SIZE], message[2 * TEXT_SIZE];
        LoadOptionsText(nameId, name, sizeof name);
        LoadOptionsText(IDS_OPT_NUMBER_RANGE, format, sizeof format);
        FormatText(message, sizeof message, format, name, static_cast<int>(low),
                   static_cast<int>(high));
        RefuseField(page, control, message);
    }
    return false;
}

bool ReadPathField(HWND page, int control, char* field, bool report)
{
    HWND edit = GetDlgItem(page, control);
    if (GetWindowTextLengthA(edit) > PATH_LIMIT) {
        if (report)
            RefuseLongPath(page, control);
        return false;
    }
    char text[PATH_FIELD_SIZE] = "";
    GetWindowTextA(edit, text, sizeof text);
    memcpy(field, text, sizeof text);
    return true;
}

bool BrowseIntoField(HWND page, int control, UINT filterId)
{
    char filter[TEXT_SIZE];
    LoadOptionsText(filterId, filter, sizeof filter - 1);
    // The resource holds the filter with '|' where the dialog wants '\0',
    // and the list ends with a second terminator.
    size_t filterLength = strlen(filter);
    filter[filterLength + 1] = '\0';
    for (size_t i = 0; i < filterLength; ++i)
        if (filter[i] == '|')
            filter[i] = '\0';

    char file[BROWSE_BUFFER_SIZE] = "";
    GetDlgItemTextA(page, control, file, PATH_FIELD_SIZE);
    char folder[MAX_PATH] = "";
    StartFolderFor(file, folder, sizeof folder);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetParent(page);
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = folder[0] != '\0' ? folder : nullptr;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&dialog)) {
        // A name the dialog cannot start from must not stop the user choosing one.
        if (CommDlgExtendedError() != FNERR_INVALIDFILENAME)
            return false;
        file[0] = '\0';
        if (!GetOpenFileNameA(&dialog))
            return false;
    }
    if (strlen(file) > PATH_LIMIT) {
        RefuseLongPath(page, control);
        return false;
    }
    SetDlgItemTextA(page, control, file);
    return true;
}
