#include "base/program_folder.h"
#include <cstring>

bool PathBesideModule(HMODULE module, const char* name, char* path, size_t size)
{
    char modulePath[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(module, modulePath, sizeof modulePath);
    if (length == 0 || length >= sizeof modulePath)
        return false;
    char* lastBackslash = std::strrchr(modulePath, '\\');
    size_t folderLength = lastBackslash ? size_t(lastBackslash - modulePath) + 1 : 0;
    size_t nameSize = std::strlen(name) + 1;
    if (folderLength + nameSize > size)
        return false;
    std::memcpy(path, modulePath, folderLength);
    std::memcpy(path + folderLength, name, nameSize);
    return true;
}
