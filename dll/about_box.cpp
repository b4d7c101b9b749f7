// The about box: a dialog from the library's template that shows the
// program's own icon and the version its version resource names.
#include "dll/about_box.h"
#include <cstring>
#include "dll/bounded_text.h"
#include "dll/dialog_position.h"
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"

namespace {

constexpr size_t TEXT_SIZE = 64;
// A version resource starts with three 16-bit words and the key
// "VS_VERSION_INFO" in UTF-16 with its terminator, padded to 32 bits; the
// fixed file information follows.
constexpr DWORD FIXED_INFO_OFFSET = 40;
constexpr DWORD FIXED_INFO_SIGNATURE = 0xFEEF04BD;

// The module the program runs from: the owner's, or the process's own.
HMODULE ProgramModule(HWND owner)
{
    HMODULE module = nullptr;
    if (owner != nullptr && IsWindow(owner))
        module = reinterpret_cast<HMODULE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
    return module != nullptr ? module : GetModuleHandleA(nullptr);
}

BOOL CALLBACK TakeFirstIconName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found)
{
    char* into = reinterpret_cast<char*>(found);
    if (IS_INTRESOURCE(name))
        FormatText(into, TEXT_SIZE, "#%u", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    else
        CopyText(into, TEXT_SIZE, name);
    return FALSE;
}

// The icon of the program's window, as its title bar shows it; without one,
// the file's own icon, the first in its resources as the shell takes it.
HICON ProgramIcon(HWND owner, HMODULE module)
{
    HICON icon = nullptr;
    if (owner != nullptr && IsWindow(owner))
        icon = reinterpret_cast<HICON>(GetClassLongPtrA(owner, GCLP_HICON));
    if (icon != nullptr)
        return icon;
    char name[TEXT_SIZE] = "";
    EnumResourceNamesA(module, RT_GROUP_ICON, TakeFirstIconName, reinterpret_cast<LONG_PTR>(name));
    return name[0] != '\0' ? LoadIconA(module, name) : nullptr;
}

// The fixed part of a module's version resource, read in place: nothing
// from it is written, so no copy is needed.
bool ReadFileVersion(HMODULE module, VS_FIXEDFILEINFO* info)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const BYTE* block = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (block == nullptr || SizeofResource(module, found) < FIXED_INFO_OFFSET + sizeof *info)
        return false;
    std::memcpy(info, block + FIXED_INFO_OFFSET, sizeof *info);
    return info->dwSignature == FIXED_INFO_SIGNATURE;
}

// "Version 1.0"; the third number follows when it or the fourth is not 0,
// the fourth when it is not 0.
void ShowVersion(HWND box, HMODULE module)
{
    VS_FIXEDFILEINFO info = {};
    if (!ReadFileVersion(module, &info) && !ReadFileVersion(DllInstance, &info))
        return;
    char format[TEXT_SIZE] = "", part[TEXT_SIZE] = "", text[TEXT_SIZE] = "", number[TEXT_SIZE] = "";
    LoadStringA(DllInstance, IDS_VERSION, format, sizeof format);
    LoadStringA(DllInstance, IDS_VERSION_PART, part, sizeof part);
    FormatText(text, sizeof text, format, static_cast<unsigned>(HIWORD(info.dwFileVersionMS)),
               static_cast<unsigned>(LOWORD(info.dwFileVersionMS)));
    if (info.dwFileVersionLS != 0) {
        FormatText(number, sizeof number, part, static_cast<unsigned>(HIWORD(info.dwFileVersionLS)));
        AppendText(text, sizeof text, number);
    }
    if (LOWORD(info.dwFileVersionLS) != 0) {
        FormatText(number, sizeof number, part, static_cast<unsigned>(LOWORD(info.dwFileVersionLS)));
        AppendText(text, sizeof text, number);
    }
    SetDlgItemTextA(box, IDC_ABOUT_VERSION, text);
}

BOOL OnInitDialog(HWND box)
{
    HWND owner = GetWindow(box, GW_OWNER);
    HMODULE module = ProgramModule(owner);
    HICON icon = ProgramIcon(owner, module);
    if (icon != nullptr)
        SendDlgItemMessageA(box, IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    ShowVersion(box, module);
    CentreOverOwner(box, owner);
    return TRUE;
}

INT_PTR CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(box);
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

// The 3-D controls, when the program uses them, subclass the box by
// themselves, so the flag needs no handling here.
extern "C" void WINAPI DMShowAboutBox(HWND owner, BOOL)
{
    if (DialogBoxParamA(DllInstance, "DLG_ABOUT", owner, AboutProc, 0) == -1)
        MessageBeep(MB_ICONSTOP);
}
