/*
 * Writes the LogPixels value for a resolution other than 0 and deletes it for 0; if the key cannot
 * be opened, the running test fails and the setting stays.
 */
#include "tests/support/display_resolution.h"
#include <gtest/gtest.h>

void SetLogPixels(DWORD dpi)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (dpi)
        RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    else
        RegDeleteValueA(key, "LogPixels");
    RegCloseKey(key);
}
