/*
 * Gives a test a folder of its own under the system's temporary path and takes it away, contents
 * included, when the object ends. Process id and counter make up the name, so test programs
 * running side by side, and several folders within one program, stay apart. The two file functions
 * work in binary mode, so bytes such as \r\n pass through unchanged.
 */
#include "tests/support/temp_folder.h"
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <sstream>

static void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string full = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                // DeleteFileA refuses a read-only file, and one file left behind would keep the
                // folder from being removed.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

TempFolder::TempFolder()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static int counter = 0;
    char name[MAX_PATH + 64];
    std::snprintf(name, sizeof name, "%sdaymark-test-%lu-%d", base, GetCurrentProcessId(), ++counter);
    CreateDirectoryA(name, nullptr);
    path_ = name;
}

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}
