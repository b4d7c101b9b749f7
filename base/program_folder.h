// Files that live beside the program.
#pragma once
#include <windows.h>
#include <cstddef>

// The full path of `name` in the folder of `module`'s file (the program's
// when null); false when it does not fit `size`.
bool PathBesideModule(HMODULE module, const char* name, char* path, size_t size);
