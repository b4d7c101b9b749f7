#include "base/program_folder.h"
#include <cstring>
#include "base/proc_address.h"

constexpr size_t WIDE_PATH_SIZE = MAX_PATH + 1;

// The wide functions are looked up, not imported, so that the program still
// starts where they are missing; Windows 95 has them only to fail.
static FARPROC KernelEntry(const char* name)
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    return kernel ? GetProcAddress(kernel, name) : nullptr;
}

// The module's folder with its final backslash, in wide characters; false
// where the wide call is missing or fails.
static bool WideModuleFolder(HMODULE module, wchar_t* folder, size_t size)
{
    using ModuleFileNameW = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
    auto moduleFileName = ProcAs<ModuleFileNameW>(KernelEntry("GetModuleFileNameW"));
    if (!moduleFileName)
        return false;
    DWORD length = moduleFileName(module, folder, static_cast<DWORD>(size));
    if (length == 0 || length >= size)
        return false;
    size_t cut = 0;
    for (size_t i = 0; i < length; ++i) {
        if (folder[i] == L'\\')
            cut = i + 1;
    }
    folder[cut] = L'\0';
    return true;
}

static bool SameWide(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The wide text in the ANSI code page, only when nothing is lost: a
// character it lacks, and the "best fit" that silently puts a look-alike
// in its place, both fail the way back.
static bool ExactAnsi(const wchar_t* wide, char* ansi, size_t size)
{
    BOOL defaultUsed = FALSE;
    int length = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, static_cast<int>(size), nullptr, &defaultUsed);
    if (length == 0 || defaultUsed)
        return false;
    wchar_t back[WIDE_PATH_SIZE];
    if (MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, WIDE_PATH_SIZE) == 0)
        return false;
    return SameWide(back, wide);
}

// The short form of the folder, when the volume keeps one.
static bool ShortAnsiFolder(const wchar_t* folder, char* ansi, size_t size)
{
    using ShortPathNameW = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);
    auto shortPathName = ProcAs<ShortPathNameW>(KernelEntry("GetShortPathNameW"));
    wchar_t shortFolder[WIDE_PATH_SIZE];
    if (!shortPathName)
        return false;
    DWORD length = shortPathName(folder, shortFolder, WIDE_PATH_SIZE);
    return length != 0 && length < WIDE_PATH_SIZE && ExactAnsi(shortFolder, ansi, size);
}

// The folder as the ANSI functions name it, with its final backslash.
static BesideModuleResult AnsiModuleFolder(HMODULE module, char* folder, size_t size)
{
    wchar_t wide[WIDE_PATH_SIZE];
    if (WideModuleFolder(module, wide, WIDE_PATH_SIZE)) {
        if (ExactAnsi(wide, folder, size) || ShortAnsiFolder(wide, folder, size))
            return BESIDE_MODULE_OK;
        return BESIDE_MODULE_NO_ANSI_NAME;
    }
    DWORD length = GetModuleFileNameA(module, folder, static_cast<DWORD>(size));
    if (length == 0 || length >= size)
        return BESIDE_MODULE_TOO_LONG;
    char* lastBackslash = std::strrchr(folder, '\\');
    *(lastBackslash ? lastBackslash + 1 : folder) = '\0';
    return BESIDE_MODULE_OK;
}

BesideModuleResult FindPathBesideModule(HMODULE module, const char* name, char* path, size_t size)
{
    char folder[MAX_PATH + 1];
    BesideModuleResult result = AnsiModuleFolder(module, folder, sizeof folder);
    if (result != BESIDE_MODULE_OK)
        return result;
    size_t folderLength = std::strlen(folder);
    size_t nameSize = std::strlen(name) + 1;
    if (folderLength + nameSize > size)
        return BESIDE_MODULE_TOO_LONG;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, name, nameSize);
    return BESIDE_MODULE_OK;
}

bool PathBesideModule(HMODULE module, const char* name, char* path, size_t size)
{
    return FindPathBesideModule(module, name, path, size) == BESIDE_MODULE_OK;
}
