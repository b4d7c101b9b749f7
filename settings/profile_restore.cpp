// Putting back a profile that is missing at start-up, from what the saves
// leave beside it.
#include "base/format_text.h"
#include "settings/profile_end_mark.h"
#include "settings/profile_file.h"

namespace {

constexpr size_t SIDE_PATH_SIZE = MAX_PATH + 8;
constexpr DWORD SCAN_SIZE = 4096;

bool IsFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadAt(HANDLE file, DWORD offset, char* buffer, DWORD length)
{
    if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    for (DWORD done = 0, read = 0; done < length; done += read)
        if (!ReadFile(file, buffer + done, length - done, &read, nullptr) || read == 0)
            return false;
    return true;
}

// The file ends with the end mark's line: a save wrote it whole.
bool EndsWhole(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char tail[64];
    DWORD size = GetFileSize(file, nullptr);
    DWORD length = size < sizeof tail ? size : static_cast<DWORD>(sizeof tail);
    bool whole = size != INVALID_FILE_SIZE && ReadAt(file, size - length, tail, length) &&
                 EndsWithEndMark(tail, length, length == size);
    CloseHandle(file);
    return whole;
}

// Where the file's whole lines end: after its last '\n', or after its last
// CR in a file without any '\n' (whose lines end at CRs); 0 for neither.
bool WholeLinesEnd(HANDLE file, DWORD size, DWORD* end)
{
    char buffer[SCAN_SIZE];
    const char lineEnds[] = {'\n', '\r'};
    for (char lineEnd : lineEnds) {
        for (DWORD stop = size; stop > 0;) {
            DWORD piece = stop < SCAN_SIZE ? stop : SCAN_SIZE;
            if (!ReadAt(file, stop - piece, buffer, piece))
                return false;
            for (DWORD i = piece; i > 0; --i) {
                if (buffer[i - 1] == lineEnd) {
                    *end = stop - piece + i;
                    return true;
                }
            }
            stop -= piece;
        }
    }
    *end = 0;
    return true;
}

// Drops a last line that has no line end: the save was cut in it.
void CutToWholeLines(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD size = GetFileSize(file, nullptr);
    DWORD end;
    if (size != INVALID_FILE_SIZE && WholeLinesEnd(file, size, &end) && end < size &&
        SetFilePointer(file, static_cast<LONG>(end), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
        SetEndOfFile(file))
        FlushFileBuffers(file);
    CloseHandle(file);
}

void ShowCutCopyBox(const char* path, const char* from)
{
    char text[2 * SIDE_PATH_SIZE + 300];
    FormatBounded(text, sizeof text,
                  "The profile file\n%s\nwas missing. Daymark has put back the copy that its last save was "
                  "writing:\n%s\n\nThat save was cut short, so the copy is incomplete: its last, cut line was "
                  "left out, and the events and settings after it are missing.",
                  path, from);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONEXCLAMATION | MB_OK);
}

bool UserWantsTheBackup(const char* path, const char* backup)
{
    char text[2 * SIDE_PATH_SIZE + 300];
    FormatBounded(text, sizeof text,
                  "The profile file\n%s\nis missing, but its backup is there:\n%s\n\n"
                  "Put the backup back and start with the events and settings it holds? "
                  "No starts with an empty profile and leaves the backup as it is.",
                  path, backup);
    return MessageBoxA(nullptr, text, "Daymark", MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON1) != IDNO;
}

// A copy of the backup becomes the profile, writable whatever the backup is.
bool PutBackBackup(const char* path, const char* backup)
{
    if (!CopyFileA(backup, path, TRUE))
        return false;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    return true;
}

}  // namespace

bool RestoreMissingProfile(const char* path)
{
    char temporary[SIDE_PATH_SIZE];
    char backup[SIDE_PATH_SIZE];
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ||
        !ProfileSidePath(path, ".tmp", temporary, sizeof temporary) ||
        !ProfileSidePath(path, ".bak", backup, sizeof backup))
        return false;
    // Between the two renames of a save the new profile is there whole
    // under its temporary name: the save is only finished.
    if (IsFile(temporary) && EndsWhole(temporary) && MoveFileA(temporary, path))
        return true;
    // A profile deleted to start afresh leaves its backup: the user says.
    if (IsFile(backup))
        return UserWantsTheBackup(path, backup) && PutBackBackup(path, backup);
    if (!IsFile(temporary) || !MoveFileA(temporary, path))
        return false;
    CutToWholeLines(path);
    ShowCutCopyBox(path, temporary);
    return true;
}
