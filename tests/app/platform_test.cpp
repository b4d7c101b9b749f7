#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/app/process_helpers.h"

namespace {

void SetReportedVersion(const char* version)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\platform_probe.exe", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), DWORD(strlen(version) + 1));
    RegCloseKey(key);
}

TEST(Platform, EachPlatformLoadsOnlyItsOwnLibraries)
{
    const struct { const char* version; int expected; } cases[] = {
        {"win95", 1 | 8 | 32},        // the shell for the tray, never the 3-D library
        {"nt40", 4 | 16 | 8 | 32},    // the 3-D library from the system folder, and the tray
        {"win10", 4 | 16 | 8 | 32},
        {"nt351", 4 | 16},            // Windows NT 3.51 has no tray
        {"win31", 2 | 4 | 16},        // Win32s: 3-D library too, no tray
    };
    for (const auto& c : cases) {
        SetReportedVersion(c.version);
        HANDLE probe = StartProgram(WinePath(PLATFORM_PROBE), "");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(WaitForExit(probe, 30000), c.expected) << c.version;
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\platform_probe.exe");
}

}  // namespace
