#include "settings/profile_file.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

ReplaceMethod ProfileReplaceMethod = REPLACE_BY_PLATFORM;

namespace {

constexpr DWORD LARGEST_PROFILE = 256u * 1024 * 1024;  // far beyond any calendar; refused rather than read
constexpr DWORD CHUNK_SIZE = 64 * 1024;
constexpr size_t SIDE_PATH_SIZE = MAX_PATH + 8;

bool FileExists(const char* path)
{
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool ReadAll(HANDLE file, char* buffer, DWORD length)
{
    DWORD done = 0;
    while (done < length) {
        DWORD piece = length - done < CHUNK_SIZE ? length - done : CHUNK_SIZE;
        DWORD read = 0;
        if (!ReadFile(file, buffer + done, piece, &read, nullptr) || read == 0)
            return false;
        done += read;
    }
    return true;
}

bool WriteAll(HANDLE file, const char* text, size_t length)
{
    size_t done = 0;
    while (done < length) {
        DWORD piece = length - done < CHUNK_SIZE ? static_cast<DWORD>(length - done) : CHUNK_SIZE;
        DWORD written = 0;
        if (!WriteFile(file, text + done, piece, &written, nullptr) || written != piece)
            return false;
        done += written;
    }
    return true;
}

// Reads the file back and compares it with what was meant to be written:
// a disk that took the bytes but could not keep them shows here.
bool ReadBackMatches(HANDLE file, const char* text, size_t length)
{
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size != length)
        return false;
    char* buffer = static_cast<char*>(std::malloc(CHUNK_SIZE));
    if (!buffer)
        return false;
    bool same = true;
    for (size_t done = 0; same && done < length;) {
        DWORD piece = length - done < CHUNK_SIZE ? static_cast<DWORD>(length - done) : CHUNK_SIZE;
        same = ReadAll(file, buffer, piece) && std::memcmp(buffer, text + done, piece) == 0;
        done += piece;
    }
    std::free(buffer);
    return same;
}

bool WriteCheckedFile(const char* path, const char* text, size_t length)
{
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(file, text, length) && FlushFileBuffers(file) && ReadBackMatches(file, text, length);
    if (!CloseHandle(file))
        ok = false;
    return ok;
}

bool PlatformHasMoveFileEx()
{
    if (ProfileReplaceMethod == REPLACE_BY_RENAMES)
        return false;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Windows NT: the backup is a copy, and the new file replaces the profile
// in one step, so that the profile is never missing.
bool ReplaceWithMoveFileEx(const char* path, const char* temporary, const char* backup)
{
    if (FileExists(path) && !CopyFileA(path, backup, FALSE))
        DeleteFileA(backup);  // a backup cut short is worse than none
    return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Windows 95 and Win32s have no MoveFileEx: the profile becomes the backup
// and the new file takes its name. Between the two renames only the backup
// and the complete new file exist, which start-up puts back.
bool ReplaceWithRenames(const char* path, const char* temporary, const char* backup)
{
    if (!FileExists(path))
        return MoveFileA(temporary, path) != FALSE;
    if (FileExists(backup) && !DeleteFileA(backup))
        return false;
    if (!MoveFileA(path, backup))
        return false;
    if (MoveFileA(temporary, path))
        return true;
    MoveFileA(backup, path);
    return false;
}

void ShowRestoredBox(const char* path, const char* from, bool fromBackup)
{
    char text[3 * SIDE_PATH_SIZE + 200];
    FormatBounded(text, sizeof text,
                  "The profile file\n%s\nwas missing. Daymark has put back %s\n%s\n"
                  "and starts with the events and settings it holds.",
                  path, fromBackup ? "the backup of the last save:" : "the copy its last save had written:",
                  from);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONINFORMATION | MB_OK);
}

}  // namespace

bool ProfileSidePath(const char* path, const char* suffix, char* buffer, size_t size)
{
    int written = FormatBounded(buffer, size, "%s%s", path, suffix);
    return written > 0 && static_cast<size_t>(written) < size && static_cast<size_t>(written) < MAX_PATH;
}

ProfileReadStatus ReadProfileDocument(const char* path, ProfileDocument* document, DWORD* error)
{
    *document = ProfileDocument{};
    *error = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        if (*error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND) {
            ParseProfile(document, nullptr, 0);
            return PROFILE_MISSING;
        }
        return PROFILE_UNREADABLE;
    }
    DWORD size = GetFileSize(file, nullptr);
    char* text = nullptr;
    if (size == INVALID_FILE_SIZE || size > LARGEST_PROFILE)
        *error = size == INVALID_FILE_SIZE ? GetLastError() : ERROR_FILE_TOO_LARGE;
    else if (!(text = static_cast<char*>(std::malloc(size + 1))))
        *error = ERROR_NOT_ENOUGH_MEMORY;
    else if (!ReadAll(file, text, size))
        *error = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
    CloseHandle(file);
    if (*error) {
        std::free(text);
        return PROFILE_UNREADABLE;
    }
    text[size] = '\0';
    if (!ParseProfile(document, text, size)) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return PROFILE_UNREADABLE;
    }
    return PROFILE_READ;
}

bool ReplaceProfileFile(const char* path, const char* text, size_t length)
{
    char temporary[SIDE_PATH_SIZE];
    char backup[SIDE_PATH_SIZE];
    if (!ProfileSidePath(path, ".tmp", temporary, sizeof temporary) ||
        !ProfileSidePath(path, ".bak", backup, sizeof backup))
        return false;
    if (!WriteCheckedFile(temporary, text, length)) {
        DeleteFileA(temporary);
        return false;
    }
    bool replaced = PlatformHasMoveFileEx() ? ReplaceWithMoveFileEx(path, temporary, backup)
                                            : ReplaceWithRenames(path, temporary, backup);
    if (!replaced)
        DeleteFileA(temporary);
    return replaced;
}

bool RestoreMissingProfile(const char* path)
{
    char temporary[SIDE_PATH_SIZE];
    char backup[SIDE_PATH_SIZE];
    if (FileExists(path) || !ProfileSidePath(path, ".tmp", temporary, sizeof temporary) ||
        !ProfileSidePath(path, ".bak", backup, sizeof backup))
        return false;
    // A temporary file is left beside a missing profile only between the
    // two renames of a save, when it is complete and newer than the backup.
    if (FileExists(temporary) && MoveFileA(temporary, path)) {
        ShowRestoredBox(path, temporary, false);
        return true;
    }
    if (FileExists(backup) && CopyFileA(backup, path, TRUE)) {
        ShowRestoredBox(path, backup, true);
        return true;
    }
    return false;
}
