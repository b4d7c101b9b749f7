#include "app/calendar_file_commands.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/app_globals.h"
#include "app/command_line.h"
#include "app/calendar_refresh.h"
#include "base/messages.h"
#include "base/proc_address.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/ics_code_page.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"
#include "calendar/ics_writer.h"
#include "companion/companion_bridge.h"
#include "settings/settings.h"

char PendingImportPath[MAX_PATH + 1];

namespace {

constexpr size_t MESSAGE_SIZE = 1024;
constexpr DWORD READ_CHUNK = 32768;
constexpr char FILE_FILTER[] = "Calendar files (*.ics)\0*.ics\0All files (*.*)\0*.*\0";

// The name after the last folder separator, for the messages.
const char* FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p = CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}

bool EndsWithIcs(const char* path)
{
    size_t length = std::strlen(path);
    return length > 4 && lstrcmpiA(path + length - 4, ".ics") == 0;
}

void ShowStop(HWND owner, const char* text)
{
    MessageBoxA(owner, text, APP_CAPTION, MB_ICONHAND | MB_OK);
}

// Runs the common open or save dialog for a calendar file; false when
// the user cancelled it.
bool AskForCalendarFile(HWND owner, bool save, char* path, size_t size)
{
    path[0] = '\0';
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = FILE_FILTER;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = static_cast<DWORD>(size);
    dialog.lpstrDefExt = "ics";
    if (save) {
        lstrcpynA(path, "daymark.ics", static_cast<int>(size));
        dialog.lpstrTitle = "Export calendar file";
        dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
        return GetSaveFileNameA(&dialog) != 0;
    }
    dialog.lpstrTitle = "Import calendar file";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    return GetOpenFileNameA(&dialog) != 0;
}

// ---- Writing through a temporary file ----

struct FileOutput {
    HANDLE file;
    char buffer[8192];
    DWORD used;
    bool failed;
};

bool FlushOutput(FileOutput* output)
{
    DWORD written = 0;
    if (output->used > 0 &&
        (!WriteFile(output->file, output->buffer, output->used, &written, nullptr) || written != output->used))
        output->failed = true;
    output->used = 0;
    return !output->failed;
}

bool WriteToFile(void* context, const char* bytes, size_t size)
{
    FileOutput* output = static_cast<FileOutput*>(context);
    while (size > 0 && !output->failed) {
        DWORD room = sizeof output->buffer - output->used;
        DWORD piece = size < room ? static_cast<DWORD>(size) : room;
        std::memcpy(output->buffer + output->used, bytes, piece);
        output->used += piece;
        bytes += piece;
        size -= piece;
        if (output->used == sizeof output->buffer)
            FlushOutput(output);
    }
    return !output->failed;
}

// The folder part of path ("." for a bare name), for files beside it.
bool FolderOf(const char* path, char* folder, size_t size)
{
    const char* name = FileNameOf(path);
    size_t length = static_cast<size_t>(name - path);
    if (length == 0)
        return lstrcpynA(folder, ".", static_cast<int>(size)) != nullptr;
    if (length >= size)
        return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    return true;
}

IcsDateTime UtcNow()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    IcsDateTime stamp = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    return stamp;
}

bool WriteCalendarTo(const char* path, IcsWriteSummary* summary)
{
    FileOutput* output = static_cast<FileOutput*>(std::malloc(sizeof(FileOutput)));
    if (!output)
        return false;
    output->used = 0;
    output->failed = false;
    output->file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = output->file != INVALID_HANDLE_VALUE;
    if (written) {
        written = WriteIcs(Events, Today, UtcNow(), SYSTEM_CODE_PAGE, WriteToFile, output, summary) &&
                  FlushOutput(output) && FlushFileBuffers(output->file);
        if (!CloseHandle(output->file))
            written = false;
    }
    std::free(output);
    return written;
}

// Puts the finished temporary file in place of path. Where the platform
// can replace a file in one step it does; elsewhere the old file is moved
// aside first and put back if the new one cannot take its place.
bool PutInPlace(const char* temporary, const char* path, const char* folder)
{
    if (!IsWindows95 && !IsWin32s) {
        using MoveFunction = BOOL(WINAPI*)(LPCSTR, LPCSTR, DWORD);
        auto moveFileEx = ProcAs<MoveFunction>(GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), "MoveFileExA"));
        if (moveFileEx && moveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
            return true;
        if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
            return false;
    }
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileA(temporary, path) != 0;
    // A read-only file is not replaced, as the one-step replace refuses it too.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
        return false;
    char aside[MAX_PATH + 16];
    if (!GetTempFileNameA(folder, "dmo", 0, aside))
        return false;
    DeleteFileA(aside);
    if (!MoveFileA(path, aside))
        return false;
    if (!MoveFileA(temporary, path)) {
        MoveFileA(aside, path);
        return false;
    }
    DeleteFileA(aside);
    return true;
}

void TellExportFailed(HWND window, const char* path)
{
    char text[MESSAGE_SIZE];
    FormatBounded(text, sizeof text,
                  "Daymark could not write the calendar file\n%s\n\n"
                  "The disk may be full, or the file or its folder may not be writable. "
                  "A file of that name that was there before is unchanged.",
                  path);
    ShowStop(window, text);
}

// ---- The shell's dropped files ----

// SHELL32 from the system folder: the one the tray loaded, or loaded here.
HMODULE ShellForDrops(bool* loadedHere)
{
    *loadedHere = false;
    if (ShellLibrary)
        return ShellLibrary;
    char path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    lstrcpynA(path + length, "\\SHELL32.DLL", static_cast<int>(sizeof path - length));
    HMODULE shell = LoadLibraryA(path);
    *loadedHere = shell != nullptr;
    return shell;
}

}  // namespace

bool ImportCalendarFile(HWND window, const char* path)
{
    char text[MESSAGE_SIZE];
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        FormatBounded(text, sizeof text, "Daymark could not open the calendar file\n%s\n\nNothing was imported.",
                      path);
        ShowStop(window, text);
        return false;
    }
    ImportTarget target = {Events, EventIndex{}};
    IcsReadOptions options = {Today, &SYSTEM_CODE_PAGE, LocalFromUtcByClock, AddFoundEventToImport, &target};
    IcsReader* reader = Events ? CreateIcsReader(options) : nullptr;
    char* chunk = static_cast<char*>(std::malloc(READ_CHUNK));
    if (!reader || !chunk) {
        DestroyIcsReader(reader);
        std::free(chunk);
        CloseHandle(file);
        ShowStop(window, "Daymark has not enough memory to import a calendar file. Nothing was imported.");
        return false;
    }
    BeginImport(&target, Events);
    bool readFailed = false;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, READ_CHUNK, &got, nullptr)) {
            readFailed = true;
            break;
        }
        if (got == 0)
            break;
        FeedIcsReader(reader, chunk, got);
    }
    IcsReadSummary summary;
    FinishIcsReader(reader, &summary);
    EndImport(&target);
    DestroyIcsReader(reader);
    std::free(chunk);
    CloseHandle(file);

    bool saved = true;
    if (summary.imported > 0) {
        AppState.dirty = 1;
        saved = SaveSettings();
        ShowCalendarChange(window, SHOW_EVENTS);
    }
    FormatImportMessage(text, sizeof text, FileNameOf(path), summary);
    if (readFailed)
        std::strncat(text, " Reading the file failed part way, so its end is missing.",
                     sizeof text - std::strlen(text) - 1);
    if (!saved)
        std::strncat(text, "\n\nThe events could not be saved to the profile file yet; "
                           "Daymark will try again at the next save.",
                     sizeof text - std::strlen(text) - 1);
    UINT icon = summary.sawCalendar && saved ? MB_ICONINFORMATION : MB_ICONHAND;
    MessageBoxA(window, text, APP_CAPTION, icon | MB_OK);
    return summary.imported > 0;
}

bool ExportCalendarFile(HWND window, const char* path)
{
    char folder[MAX_PATH + 1];
    char temporary[MAX_PATH + 16];
    if (!Events || !FolderOf(path, folder, sizeof folder) || !GetTempFileNameA(folder, "dmk", 0, temporary)) {
        TellExportFailed(window, path);
        return false;
    }
    IcsWriteSummary summary = {};
    if (!WriteCalendarTo(temporary, &summary) || !PutInPlace(temporary, path, folder)) {
        DeleteFileA(temporary);
        TellExportFailed(window, path);
        return false;
    }
    char text[MESSAGE_SIZE];
    int length = FormatBounded(text, sizeof text, "Exported %d %s to %s.", static_cast<int>(summary.written),
                               summary.written == 1 ? "event" : "events", FileNameOf(path));
    if (summary.skipped > 0 && length > 0 && static_cast<size_t>(length) < sizeof text)
        FormatBounded(text + length, sizeof text - length, " Left out %d whose date does not exist on a calendar.",
                      static_cast<int>(summary.skipped));
    MessageBoxA(window, text, APP_CAPTION, MB_ICONINFORMATION | MB_OK);
    return true;
}

LRESULT ImportCalendarCommand(HWND window)
{
    char path[MAX_PATH + 1];
    if (AskForCalendarFile(window, false, path, sizeof path))
        ImportCalendarFile(window, path);
    return 0;
}

LRESULT ExportCalendarCommand(HWND window)
{
    char path[MAX_PATH + 1];
    if (AskForCalendarFile(window, true, path, sizeof path))
        ExportCalendarFile(window, path);
    return 0;
}

void AcceptDroppedFiles(HWND window)
{
    // The style is what DragAcceptFiles sets; without a shell no drop comes.
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
}

LRESULT OnDropFiles(HWND window, HDROP drop)
{
    bool loadedHere = false;
    HMODULE shell = ShellForDrops(&loadedHere);
    using QueryFunction = UINT(WINAPI*)(HDROP, UINT, LPSTR, UINT);
    using FinishFunction = void(WINAPI*)(HDROP);
    auto query = shell ? ProcAs<QueryFunction>(GetProcAddress(shell, "DragQueryFileA")) : nullptr;
    auto finish = shell ? ProcAs<FinishFunction>(GetProcAddress(shell, "DragFinish")) : nullptr;
    if (query) {
        UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH + 1];
            UINT length = query(drop, i, path, sizeof path);
            if (length == 0 || length >= sizeof path)
                continue;
            ImportCalendarFile(window, path);
        }
    }
    if (finish)
        finish(drop);
    if (loadedHere)
        FreeLibrary(shell);
    return 0;
}

LRESULT OnCopyData(HWND window, const COPYDATASTRUCT* data)
{
    // The sender waits for the answer, so the import itself runs later,
    // from the window's own queue.
    if (!data || data->dwData != COPYDATA_IMPORT_CALENDAR || !data->lpData || data->cbData < 2 ||
        data->cbData > sizeof PendingImportPath)
        return FALSE;
    const char* path = static_cast<const char*>(data->lpData);
    if (path[data->cbData - 1] != '\0')
        return FALSE;
    std::memcpy(PendingImportPath, path, data->cbData);
    PostMessageA(window, MSG_IMPORT_PENDING, 0, 0);
    return TRUE;
}

LRESULT OnImportPending(HWND window)
{
    if (PendingImportPath[0] == '\0')
        return 0;
    char path[MAX_PATH + 1];
    lstrcpynA(path, PendingImportPath, sizeof path);
    PendingImportPath[0] = '\0';
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    // A companion dialog borrows the event list; nothing may change it meanwhile.
    if (CompanionCallActive) {
        char text[MESSAGE_SIZE];
        FormatBounded(text, sizeof text,
                      "Daymark cannot import\n%s\nwhile one of its dialogs is open. Close the dialog and open "
                      "the file again.",
                      path);
        ShowStop(window, text);
        return 0;
    }
    ImportCalendarFile(window, path);
    return 0;
}

bool TakeCalendarFileArgument(char* profilePath)
{
    if (!EndsWithIcs(profilePath))
        return false;
    lstrcpynA(PendingImportPath, profilePath, sizeof PendingImportPath);
    profilePath[0] = '\0';
    return true;
}

bool HandCalendarFileToRunningCopy(HWND running, const char* commandLine)
{
    if (!commandLine || !running)
        return false;
    char named[PROFILE_PATH_SIZE];
    int32_t seconds = 0, active = 0;
    if (ParseCommandLine(commandLine, named, sizeof named, &seconds, &active) != COMMAND_LINE_OK ||
        !EndsWithIcs(named))
        return false;
    // The running copy has its own current folder, so it gets a full path.
    char full[MAX_PATH + 1];
    char* namePart = nullptr;
    DWORD length = GetFullPathNameA(named, sizeof full, full, &namePart);
    if (length == 0 || length >= sizeof full)
        return false;
    COPYDATASTRUCT data = {};
    data.dwData = COPYDATA_IMPORT_CALENDAR;
    data.cbData = length + 1;
    data.lpData = full;
    return SendMessageA(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == TRUE;
}

void ImportCalendarFileAfterStart(HWND window)
{
    if (window && PendingImportPath[0] != '\0')
        PostMessageA(window, MSG_IMPORT_PENDING, 0, 0);
}
