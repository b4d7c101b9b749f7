#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/support/processes.h"

namespace {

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
        ASSERT_TRUE(SetReportedVersion("platform_probe.exe", c.version));
        HANDLE probe = StartProgram(WinePath(PLATFORM_PROBE), "");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(WaitForExit(probe, 30000), c.expected) << c.version;
    }
    ClearReportedVersion("platform_probe.exe");
}

}  // namespace
