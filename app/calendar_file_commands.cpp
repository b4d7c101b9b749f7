#include "app/calendar_file_commands.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/app_globals.h"
#include "app/command_line.h"
#include "app/calendar_refresh.h"
#include "app/command_wait.h"
#include "app/single_instance.h"
#include "app/system_clock.h"
#include "app/system_time_zone.h"
#include "base/messages.h"
#include "base/proc_address.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/ics_code_page.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"
#include "calendar/ics_writer.h"
#include "calendar/imported_events.h"
#include "companion/companion_bridge.h"
#include "settings/profile_file.h"
#include "settings/settings.h"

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

void ShowStop(HWND owner, const char* text)
{
    MessageBoxA(owner, text, APP_CAPTION, MB_ICONHAND | MB_OK);
}

// Formats a message around a path into a buffer with room for both and
// shows it with the stop sign.
void ShowStopAbout(HWND owner, const char* format, const char* path)
{
    char text[MESSAGE_SIZE];
    FormatBounded(text, sizeof text, format, path);
    ShowStop(owner, text);
}

bool EndsWithIcs(const char* path)
{
    size_t length = std::strlen(path);
    return length > 4 && lstrcmpiA(path + length - 4, ".ics") == 0;
}

// The common dialog's record for a calendar file, its path empty.
OPENFILENAMEA CalendarFileDialog(HWND owner, const char* title, char* path, size_t size)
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
    dialog.lpstrTitle = title;
    return dialog;
}

// Runs the common open or save dialog for a calendar file; false when
// the user cancelled it.
bool AskForCalendarFile(HWND owner, bool save, char* path, size_t size)
{
    if (!save)
        return AskForCalendarFileToOpen(owner, "Import calendar file", path, size);
    OPENFILENAMEA dialog = CalendarFileDialog(owner, "Export calendar file", path, size);
    lstrcpynA(path, "daymark.ics", static_cast<int>(size));
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    return GetSaveFileNameA(&dialog) != 0;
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
        written = WriteIcs(Events, &RepeatingEvents, Today, ReadSystemUtcClock(), SYSTEM_CODE_PAGE, WriteToFile, output, summary) &&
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
    ShowStopAbout(window,
                  "Daymark could not write the calendar file\n%s\n\n"
                  "The disk may be full, or the file or its folder may not be writable. "
                  "A file of that name that was there before is unchanged.",
                  path);
}

// ---- The files an export must not replace ----

using PathFunction = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);

PathFunction KernelPathFunction(const char* name)
{
    return ProcAs<PathFunction>(GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), name));
}

// The short or long form of a full path ("" where the system cannot tell);
// for a file that is not there, its folder's form with the name as it is.
void ConvertPath(PathFunction convert, const char* full, char* out, DWORD size)
{
    out[0] = '\0';
    if (!convert)
        return;
    DWORD length = convert(full, out, size);
    if (length > 0 && length < size)
        return;
    out[0] = '\0';
    const char* name = FileNameOf(full);
    char folder[MAX_PATH + 1];
    size_t folderLength = static_cast<size_t>(name - full);
    if (folderLength == 0 || folderLength >= sizeof folder || *name == '\0')
        return;
    std::memcpy(folder, full, folderLength);
    folder[folderLength] = '\0';
    length = convert(folder, out, size);
    const char* separator = length > 0 && out[length - 1] != '\\' ? "\\" : "";
    if (length == 0 || length >= size || FormatBounded(out + length, size - length, "%s%s", separator, name) < 0)
        out[0] = '\0';
}

// A path as the system writes it fully, in its short and in its long form.
struct PathForms {
    char full[MAX_PATH + 1];
    char shortForm[MAX_PATH + 1];
    char longForm[MAX_PATH + 1];
};

bool GetPathForms(const char* path, PathForms* forms)
{
    char* namePart = nullptr;
    DWORD length = GetFullPathNameA(path, sizeof forms->full, forms->full, &namePart);
    if (length == 0 || length >= sizeof forms->full)
        return false;
    ConvertPath(KernelPathFunction("GetShortPathNameA"), forms->full, forms->shortForm, sizeof forms->shortForm);
    ConvertPath(KernelPathFunction("GetLongPathNameA"), forms->full, forms->longForm, sizeof forms->longForm);
    return true;
}

bool SharesAForm(const PathForms& a, const PathForms& b)
{
    const char* const these[] = {a.full, a.shortForm, a.longForm};
    const char* const those[] = {b.full, b.shortForm, b.longForm};
    for (const char* one : these) {
        for (const char* other : those) {
            if (one[0] != '\0' && lstrcmpiA(one, other) == 0)
                return true;
        }
    }
    return false;
}

// Two names of one file that is there (a link, another drive letter for
// the same folder): its volume and index say so.
bool SameFileThere(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION infos[2];
    const char* const paths[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        HANDLE file = CreateFileA(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        BOOL known = GetFileInformationByHandle(file, &infos[i]);
        CloseHandle(file);
        if (!known)
            return false;
    }
    return infos[0].dwVolumeSerialNumber == infos[1].dwVolumeSerialNumber &&
           infos[0].nFileIndexHigh == infos[1].nFileIndexHigh && infos[0].nFileIndexLow == infos[1].nFileIndexLow;
}

// The form GetFullPathNameA gives a device or a pipe: "\\.\COM1" for
// "COM1" and for "COM1.ics" alike.
bool IsDevicePath(const char* full)
{
    return std::strncmp(full, "\\\\.\\", 4) == 0;
}

// The profile, its backup or its temporary file, however the path names it.
// A path the system cannot make full, or a device, is none of them: no
// file can be written there either.
bool IsProfileOrItsCopy(const char* path)
{
    static const char* const SUFFIXES[] = {"", ".bak", ".tmp"};
    PathForms target;
    if (!GetPathForms(path, &target) || IsDevicePath(target.full))
        return false;
    for (const char* suffix : SUFFIXES) {
        char side[MAX_PATH + 1];
        PathForms profile;
        if (ProfileSidePath(ProfilePath, suffix, side, sizeof side) && GetPathForms(side, &profile) &&
            (SharesAForm(target, profile) || SameFileThere(target.full, profile.full)))
            return true;
    }
    return false;
}

// ---- Opening a file to import ----

static_assert(ICS_FILE_SIZE_LIMIT == 64u * 1024 * 1024, "the message names the size");

bool NamesDevice(const char* path)
{
    char full[MAX_PATH + 1];
    char* namePart = nullptr;
    DWORD length = GetFullPathNameA(path, sizeof full, full, &namePart);
    return length > 0 && length < sizeof full && IsDevicePath(full);
}

bool IsFolder(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

enum OpenedKind { OPENED_DISK_FILE, OPENED_DEVICE, OPENED_FOLDER };

OpenedKind KindOfOpened(HANDLE file)
{
    if (GetFileType(file) != FILE_TYPE_DISK)
        return OPENED_DEVICE;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return OPENED_FOLDER;
    return OPENED_DISK_FILE;
}

const char DEVICE_FORMAT[] =
    "Daymark cannot import\n%s\nbecause it is a device or a pipe, not a file on a disk. Nothing was imported.";
const char FOLDER_FORMAT[] = "Daymark cannot import\n%s\nbecause it is a folder. Nothing was imported.";

// Opens a file on a disk of at most ICS_FILE_SIZE_LIMIT bytes; anything
// else is refused with a word to the user before a byte is read, as a
// device or a pipe could keep the window waiting for ever.
HANDLE OpenFileToImport(HWND window, const char* path, DWORD* size)
{
    if (NamesDevice(path)) {
        ShowStopAbout(window, DEVICE_FORMAT, path);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowStopAbout(window,
                      IsFolder(path) ? FOLDER_FORMAT
                                     : "Daymark could not open the calendar file\n%s\n\nNothing was imported.",
                      path);
        return INVALID_HANDLE_VALUE;
    }
    OpenedKind kind = KindOfOpened(file);
    DWORD high = 0;
    DWORD low = kind == OPENED_DISK_FILE ? GetFileSize(file, &high) : 0;
    const char* refusal = nullptr;
    const char* named = path;
    if (kind != OPENED_DISK_FILE) {
        refusal = kind == OPENED_FOLDER ? FOLDER_FORMAT : DEVICE_FORMAT;
    } else if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        refusal = "Daymark could not read the size of the calendar file\n%s\n\nNothing was imported.";
    } else if (high != 0 || low > ICS_FILE_SIZE_LIMIT) {
        refusal = "%s is larger than 64 MB, more than any calendar file, so Daymark did not read it. "
                  "Nothing was imported.";
        named = FileNameOf(path);
    }
    if (refusal) {
        CloseHandle(file);
        ShowStopAbout(window, refusal, named);
        return INVALID_HANDLE_VALUE;
    }
    *size = low;
    return file;
}

// ---- One import at a time ----

// The files waiting, oldest first, in a ring.
struct ImportQueue {
    char paths[IMPORT_QUEUE_SIZE][MAX_PATH + 1];
    int first;
    int count;
};

ImportQueue Queue;
bool ImportRunning;  // an import or its box is under way: the next waits for it

bool TakeQueuedFile(char* path, size_t size)
{
    if (Queue.count == 0)
        return false;
    lstrcpynA(path, Queue.paths[Queue.first], static_cast<int>(size));
    Queue.first = (Queue.first + 1) % IMPORT_QUEUE_SIZE;
    --Queue.count;
    return true;
}

void TellTooManyFiles(HWND window, int leftOut)
{
    char text[MESSAGE_SIZE];
    FormatBounded(text, sizeof text,
                  "Daymark takes at most %d calendar files at a time, so %d %s not imported. "
                  "Open %s again once the others are done.",
                  IMPORT_QUEUE_SIZE, leftOut, leftOut == 1 ? "file was" : "files were",
                  leftOut == 1 ? "it" : "them");
    ShowStop(window, text);
}

// Queues a file of the user's own choosing and starts on the queue.
void ImportSoon(HWND window, const char* path)
{
    if (!QueueCalendarFile(path))
        TellTooManyFiles(window, 1);
    OnImportPending(window);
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

// Queues the dropped files; how many found no room.
int QueueDroppedFiles(HMODULE shell, HDROP drop)
{
    using QueryFunction = UINT(WINAPI*)(HDROP, UINT, LPSTR, UINT);
    auto query = shell ? ProcAs<QueryFunction>(GetProcAddress(shell, "DragQueryFileA")) : nullptr;
    if (!query)
        return 0;
    int leftOut = 0;
    UINT count = query(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH + 1];
        UINT length = query(drop, i, path, sizeof path);
        if (length > 0 && length < sizeof path && !QueueCalendarFile(path))
            ++leftOut;
    }
    return leftOut;
}

// ---- Handing a file to the running copy ----

enum HandOverResult { HAND_OVER_TAKEN, HAND_OVER_REFUSED, HAND_OVER_NO_ANSWER };

HandOverResult OfferToRunningCopy(HWND running, const char* full, DWORD length)
{
    COPYDATASTRUCT data = {};
    data.dwData = COPYDATA_IMPORT_CALENDAR;
    data.cbData = length + 1;
    data.lpData = const_cast<char*>(full);
    LPARAM sent = reinterpret_cast<LPARAM>(&data);
    // Win32s may lack the call with a time-out; there the send waits.
    using SendTimeoutFunction = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
    auto sendWithTimeout =
        ProcAs<SendTimeoutFunction>(GetProcAddress(GetModuleHandleA("USER32.DLL"), "SendMessageTimeoutA"));
    if (!sendWithTimeout)
        return SendMessageA(running, WM_COPYDATA, 0, sent) == TRUE ? HAND_OVER_TAKEN : HAND_OVER_REFUSED;
    DWORD_PTR answer = 0;
    if (!sendWithTimeout(running, WM_COPYDATA, 0, sent, SMTO_NORMAL, HAND_OVER_ANSWER_WAIT, &answer))
        return IsWindow(running) ? HAND_OVER_NO_ANSWER : HAND_OVER_REFUSED;
    return answer == TRUE ? HAND_OVER_TAKEN : HAND_OVER_REFUSED;
}

static_assert(HAND_OVER_ANSWER_WAIT == 10000, "the message names the wait");

// In the second copy, which has no window: the box comes to the front,
// before the running copy's window that was just shown.
void TellHandOverFailed(HandOverResult result, const char* full)
{
    char text[MESSAGE_SIZE];
    FormatBounded(text, sizeof text,
                  result == HAND_OVER_NO_ANSWER
                      ? "The copy of Daymark that is already running did not answer within 10 seconds, so the "
                        "calendar file\n%s\nmay not have been imported. If its events do not appear, open the file "
                        "in that copy with Import calendar file in its Config menu."
                      : "The copy of Daymark that is already running did not take the calendar file\n%s\n\n"
                        "It may be an older version, or have too many files waiting. Nothing was imported: open "
                        "the file in that copy with Import calendar file in its Config menu.",
                  full);
    MessageBoxA(nullptr, text, APP_CAPTION, MB_ICONHAND | MB_OK | MB_SETFOREGROUND);
}

}  // namespace

bool AskForCalendarFileToOpen(HWND owner, const char* title, char* path, size_t size)
{
    OPENFILENAMEA dialog = CalendarFileDialog(owner, title, path, size);
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    return GetOpenFileNameA(&dialog) != 0;
}

bool ImportCalendarFile(HWND window, const char* path)
{
    DWORD size = 0;
    HANDLE file = OpenFileToImport(window, path, &size);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ImportTarget target = {};
    ReadSystemTimeZone();
    IcsReadOptions options = {Today, &SYSTEM_CODE_PAGE, LocalFromUtcBySystemZone, nullptr, nullptr, true, nullptr,
                              nullptr};
    target.repeating = &RepeatingEvents;
    SetImportSinks(&options, &target);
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
    BeginSeriesImport(&target, &RepeatingEvents);
    // Events of the same UID that an earlier import brought are replaced.
    BeginSourceImport(&target, &ImportedEvents, PLAIN_IMPORT_SOURCE);
    // Only as much as the file held when it was opened, and no more once its
    // first line has shown it is no calendar.
    bool readFailed = false;
    DWORD left = size;
    while (left > 0 && !IcsReaderStopped(reader)) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, left < READ_CHUNK ? left : READ_CHUNK, &got, nullptr)) {
            readFailed = true;
            break;
        }
        if (got == 0)
            break;
        FeedIcsReader(reader, chunk, got);
        left -= got;
    }
    IcsReadSummary summary;
    FinishIcsReader(reader, &summary);
    int32_t replaced = FinishSourceImport(&target, false);
    EndImport(&target);
    DestroyIcsReader(reader);
    std::free(chunk);
    CloseHandle(file);

    bool saved = true;
    if (summary.imported > 0 || summary.daysSkipped > 0 || replaced > 0) {
        AppState.dirty = 1;
        saved = SaveSettings();
        ShowCalendarChange(window, SHOW_EVENTS);
    }
    char text[MESSAGE_SIZE];
    FormatImportMessage(text, sizeof text, FileNameOf(path), summary);
    if (replaced > 0) {
        size_t used = std::strlen(text);
        FormatBounded(text + used, sizeof text - used,
                      replaced == 1 ? " %d event imported before was replaced by its new version."
                                    : " %d events imported before were replaced by their new versions.",
                      static_cast<int>(replaced));
    }
    if (readFailed)
        std::strncat(text, " Reading the file failed part way, so its end is missing.",
                     sizeof text - std::strlen(text) - 1);
    if (!saved)
        std::strncat(text, "\n\nThe events could not be saved to the profile file yet; "
                           "Daymark will try again at the next save.",
                     sizeof text - std::strlen(text) - 1);
    UINT icon = summary.sawCalendar && saved ? MB_ICONINFORMATION : MB_ICONHAND;
    MessageBoxA(window, text, APP_CAPTION, icon | MB_OK);
    return summary.imported > 0 || summary.daysSkipped > 0 || replaced > 0;
}

bool ExportCalendarFile(HWND window, const char* path)
{
    if (IsProfileOrItsCopy(path)) {
        ShowStopAbout(window,
                      "Daymark cannot export to\n%s\nbecause that is its own profile file, its backup or its "
                      "temporary copy. Choose another name. Nothing was written.",
                      path);
        return false;
    }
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
        ImportSoon(window, path);
    return 0;
}

LRESULT ExportCalendarCommand(HWND window)
{
    char path[MAX_PATH + 1];
    if (AskForCalendarFile(window, true, path, sizeof path))
        ExportCalendarFile(window, path);
    return 0;
}

bool QueueCalendarFile(const char* path)
{
    size_t length = std::strlen(path);
    if (Queue.count >= IMPORT_QUEUE_SIZE || length == 0 || length >= sizeof Queue.paths[0])
        return false;
    char* slot = Queue.paths[(Queue.first + Queue.count) % IMPORT_QUEUE_SIZE];
    std::memcpy(slot, path, length + 1);
    ++Queue.count;
    return true;
}

int QueuedCalendarFileCount()
{
    return Queue.count;
}

void ForgetQueuedCalendarFiles()
{
    Queue.first = 0;
    Queue.count = 0;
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
    int leftOut = QueueDroppedFiles(shell, drop);
    using FinishFunction = void(WINAPI*)(HDROP);
    auto finish = shell ? ProcAs<FinishFunction>(GetProcAddress(shell, "DragFinish")) : nullptr;
    if (finish)
        finish(drop);
    if (loadedHere)
        FreeLibrary(shell);
    if (leftOut > 0)
        TellTooManyFiles(window, leftOut);
    OnImportPending(window);
    return 0;
}

LRESULT OnCopyData(HWND window, const COPYDATASTRUCT* data)
{
    // The sender waits for the answer, so the import itself runs later,
    // from the window's own queue. A full queue refuses, and the sender
    // says so.
    if (!data || data->dwData != COPYDATA_IMPORT_CALENDAR || !data->lpData || data->cbData < 2 ||
        data->cbData > MAX_PATH + 1)
        return FALSE;
    const char* path = static_cast<const char*>(data->lpData);
    if (path[data->cbData - 1] != '\0' || !QueueCalendarFile(path))
        return FALSE;
    PostMessageA(window, MSG_IMPORT_PENDING, 0, 0);
    return TRUE;
}

LRESULT OnImportPending(HWND window)
{
    // An import's box runs the window's messages: one that comes meanwhile
    // waits in the queue instead of opening a box inside the box.
    char path[MAX_PATH + 1];
    if (ImportRunning || !TakeQueuedFile(path, sizeof path))
        return 0;
    ImportRunning = true;
    // A Close or Exit that comes meanwhile waits too, so that no file that
    // was taken is dropped.
    BeginModalWait();
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    // A companion dialog borrows the event list; nothing may change it meanwhile.
    if (CompanionCallActive)
        ShowStopAbout(window,
                      "Daymark cannot import\n%s\nwhile one of its dialogs is open. Close the dialog and open "
                      "the file again.",
                      path);
    else
        ImportCalendarFile(window, path);
    EndModalWait();
    ImportRunning = false;
    if (Queue.count > 0)
        PostMessageA(window, MSG_IMPORT_PENDING, 0, 0);
    PostWaitingCommand(window);
    return 0;
}

bool TakeCalendarFileArgument(char* profilePath)
{
    if (!EndsWithIcs(profilePath) || !QueueCalendarFile(profilePath))
        return false;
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
    HandOverResult result = OfferToRunningCopy(running, full, length);
    if (result == HAND_OVER_TAKEN)
        return true;
    // A copy that refuses because it is ending shows nothing either; this
    // copy then waits for it and imports the file itself.
    if (result == HAND_OVER_REFUSED && !ShowRunningCopy(running))
        return false;
    TellHandOverFailed(result, full);
    return true;
}

void ImportCalendarFileAfterStart(HWND window)
{
    if (window && Queue.count > 0)
        PostMessageA(window, MSG_IMPORT_PENDING, 0, 0);
}
