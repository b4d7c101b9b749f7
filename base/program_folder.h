// Files that live beside the program.
#pragma once
#include <windows.h>
#include <cstddef>

enum BesideModuleResult {
    BESIDE_MODULE_OK,
    BESIDE_MODULE_TOO_LONG,      // the path does not fit, or the module's name could not be had
    BESIDE_MODULE_NO_ANSI_NAME,  // the folder's name has characters outside the ANSI code page and no short form
};

// The full path of `name` in the folder of `module`'s file (the program's
// when null), in a form the ANSI functions reach: on Windows NT a folder
// whose name the ANSI code page cannot hold is given by its short (8.3)
// name.
BesideModuleResult FindPathBesideModule(HMODULE module, const char* name, char* path, size_t size);
// The same; false when there is no such path.
bool PathBesideModule(HMODULE module, const char* name, char* path, size_t size);
