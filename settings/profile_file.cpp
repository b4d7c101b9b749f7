#include "settings/profile_file.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "settings/profile_reader.h"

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

// Feeds the file to the reader a chunk at a time; an error code, 0 when read.
DWORD ReadIntoReader(HANDLE file, DWORD size, ProfileReader* reader)
{
    char* buffer = static_cast<char*>(std::malloc(CHUNK_SIZE));
    if (!buffer)
        return ERROR_NOT_ENOUGH_MEMORY;
    DWORD error = 0;
    for (DWORD done = 0; !error && done < size;) {
        DWORD piece = size - done < CHUNK_SIZE ? size - done : CHUNK_SIZE;
        if (!ReadAll(file, buffer, piece))
            error = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
        else if (!FeedProfileReader(reader, buffer, piece))
            error = ERROR_NOT_ENOUGH_MEMORY;
        done += piece;
    }
    std::free(buffer);
    return error;
}

// The text goes to the file as it is made.
bool WritePiece(void* file, const char* data, size_t length)
{
    return WriteAll(static_cast<HANDLE>(file), data, length);
}

// For the check, each piece is compared with what the file holds there: a
// disk that took the bytes but could not keep them shows here.
struct Comparison {
    HANDLE file;
    char* buffer;  // CHUNK_SIZE bytes
    size_t compared;
};

bool ComparePiece(void* context, const char* data, size_t length)
{
    Comparison* comparison = static_cast<Comparison*>(context);
    for (size_t done = 0; done < length;) {
        DWORD piece = length - done < CHUNK_SIZE ? static_cast<DWORD>(length - done) : CHUNK_SIZE;
        if (!ReadAll(comparison->file, comparison->buffer, piece) ||
            std::memcmp(comparison->buffer, data + done, piece) != 0)
            return false;
        done += piece;
    }
    comparison->compared += length;
    return true;
}

bool WriteThrough(const ProfileWriter* writer, bool (*flush)(void*, const char*, size_t), void* context)
{
    ProfileText out = {};
    out.flush = flush;
    out.flushContext = context;
    bool ok = writer->write(writer->context, &out) && FlushText(&out);
    FreeText(&out);
    return ok;
}

// Writes the text over the file from its start, cuts off what lies beyond,
// flushes, and reads it all back to compare.
bool WriteChecked(HANDLE file, const ProfileWriter* writer)
{
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteThrough(writer, WritePiece, file) || !SetEndOfFile(file) || !FlushFileBuffers(file))
        return false;
    DWORD size = GetFileSize(file, nullptr);
    Comparison comparison = {file, static_cast<char*>(std::malloc(CHUNK_SIZE)), 0};
    bool same = comparison.buffer && size != INVALID_FILE_SIZE &&
                SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                WriteThrough(writer, ComparePiece, &comparison) && comparison.compared == size;
    std::free(comparison.buffer);
    return same;
}

bool PlatformHasMoveFileEx()
{
    if (ProfileReplaceMethod == REPLACE_BY_RENAMES)
        return false;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The profile copied to the backup; false when that could not be done. A
// read-only backup is left as its owner marked it.
bool CopyToBackup(const char* path, const char* backup)
{
    if (IsReadOnlyFile(backup))
        return false;
    if (CopyFileA(path, backup, FALSE))
        return true;
    DeleteFileA(backup);  // a backup cut short is worse than none
    return false;
}

// Windows NT: the backup is a copy, and the new file replaces the profile
// in one step, so that the profile is never missing.
bool ReplaceWithMoveFileEx(const char* path, const char* temporary, const char* backup, ReplaceReport* report)
{
    if (FileExists(path) && !CopyToBackup(path, backup))
        report->backupStale = FileExists(backup);
    return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Windows 95 and Win32s have no MoveFileEx: the profile becomes the backup
// and the new file takes its name. Between the two renames only the backup
// and the complete new file exist, which start-up puts back.
bool ReplaceWithRenames(const char* path, const char* temporary, const char* backup, ReplaceReport* report)
{
    if (!FileExists(path))
        return MoveFileA(temporary, path) != FALSE;
    if (FileExists(backup) && (IsReadOnlyFile(backup) || !DeleteFileA(backup))) {
        // The backup stays: the profile goes without becoming it. Until the
        // rename only the new file is there, which ends with the end mark,
        // so that start-up puts it back.
        report->backupStale = true;
        return DeleteFileA(path) && MoveFileA(temporary, path);
    }
    if (!MoveFileA(path, backup))
        return false;
    if (MoveFileA(temporary, path))
        return true;
    MoveFileA(backup, path);
    return false;
}

// No file can be made beside the profile (a shared or managed folder): the
// profile itself is written, after a copy of it went to a backup that is
// there to be written. Should the write fail, the backup is copied back.
bool WriteInPlace(const char* path, const char* backup, const ProfileWriter* writer, ReplaceReport* report)
{
    report->inPlace = true;
    bool backedUp = CopyToBackup(path, backup);
    if (!backedUp)
        report->backupStale = FileExists(backup);
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = WriteChecked(file, writer);
    if (!CloseHandle(file))
        written = false;
    if (!written)
        report->mayBeCut = !backedUp || !CopyFileA(backup, path, FALSE);
    return written;
}

}  // namespace

bool ProfileSidePath(const char* path, const char* suffix, char* buffer, size_t size)
{
    int written = FormatBounded(buffer, size, "%s%s", path, suffix);
    return written > 0 && static_cast<size_t>(written) < size && static_cast<size_t>(written) < MAX_PATH;
}

bool IsReadOnlyFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ProfileReadStatus ReadProfileDocument(const char* path, ProfileDocument* document, EventItems* items,
                                      DWORD* error)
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
    ProfileReader reader;
    StartProfileReader(&reader, items ? TakeItemLine : nullptr, items);
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > LARGEST_PROFILE)
        *error = size == INVALID_FILE_SIZE ? GetLastError() : ERROR_FILE_TOO_LARGE;
    else
        *error = ReadIntoReader(file, size, &reader);
    CloseHandle(file);
    if (*error) {
        FreeProfileReader(&reader);
        ParseProfile(document, nullptr, 0);
        return PROFILE_UNREADABLE;
    }
    if (!FinishProfileReader(&reader, document)) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return PROFILE_UNREADABLE;
    }
    return PROFILE_READ;
}

bool ReplaceProfileFile(const char* path, const ProfileWriter* writer, ReplaceReport* report)
{
    *report = ReplaceReport{};
    char temporary[SIDE_PATH_SIZE];
    char backup[SIDE_PATH_SIZE];
    if (!ProfileSidePath(path, ".tmp", temporary, sizeof temporary) ||
        !ProfileSidePath(path, ".bak", backup, sizeof backup))
        return false;
    if (IsReadOnlyFile(path)) {
        report->readOnly = true;
        return false;
    }
    HANDLE file = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Only a folder that refuses new files leads to the profile itself:
        // not a full disk, and not something in the temporary file's way.
        if (GetLastError() == ERROR_ACCESS_DENIED && !FileExists(temporary) && FileExists(path))
            return WriteInPlace(path, backup, writer, report);
        return false;
    }
    bool written = WriteChecked(file, writer);
    if (!CloseHandle(file))
        written = false;
    bool replaced = written && (PlatformHasMoveFileEx() ? ReplaceWithMoveFileEx(path, temporary, backup, report)
                                                        : ReplaceWithRenames(path, temporary, backup, report));
    // Where the profile is gone, the temporary file is all there is of it.
    if (!replaced && (!written || FileExists(path)))
        DeleteFileA(temporary);
    return replaced;
}
