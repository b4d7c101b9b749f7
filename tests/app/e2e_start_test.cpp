// The real program as a user starts it: profile paths as typed on the
// command line, the usage box, a profile whose folder is missing, and the
// tray on Windows NT.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <string>
#include "resources/resource.h"
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

// The path comes from the build and is turned into the Windows form that starting a process needs.
const std::string Program() { return WinePath(DAYMARK_EXE); }

// Compared whole with the box's text, so a change of the wording has to be made here too.
const char USAGE[] = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StartUp, AQuotedProfilePathMayHoldBlanks)
{
    TempFolder folder;
    const std::string files = folder.file("My Files");
    ASSERT_TRUE(CreateDirectoryA(files.c_str(), nullptr));
    const std::string profile = files + "\\my calendar.ini";
    // Without the tray, the Close at the time-out ends the program instead of hiding it, so the
    // wait below can finish.
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
    HANDLE daymark = StartProgram(Program(), "\"" + profile + "\" 1");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(WaitForExit(daymark, 20000), 0) << "the time-out after the quoted path ends the program";
    // The text written above has no "Position=", so finding it proves that the program saved to
    // this very file.
    EXPECT_TRUE(Contains(ReadWholeFile(profile), "Position=")) << ReadWholeFile(profile);
}

TEST(StartUp, ARelativeProfilePathIsInTheCurrentFolder)
{
    TempFolder folder;
    WriteWholeFile(folder.file("mine.ini"), "[General]\r\nUseTray=0\r\n");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    // The Windows profile functions put a name without a folder here. A file left by an earlier
    // run is deleted first, or it would look like a stray write.
    const std::string stray = std::string(windows) + "\\mine.ini";
    DeleteFileA(stray.c_str());

    // The last argument is the new process's current folder, which the bare name has to be
    // resolved against.
    HANDLE daymark = StartProgram(Program(), "mine.ini 1", folder.path().c_str());
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
    EXPECT_TRUE(Contains(ReadWholeFile(folder.file("mine.ini")), "Position="));
    EXPECT_EQ(GetFileAttributesA(stray.c_str()), INVALID_FILE_ATTRIBUTES) << "written into the Windows folder";
    DeleteFileA(stray.c_str());
}

TEST(StartUp, AskingForHelpShowsTheUsage)
{
    TempFolder folder;
    for (const char* asking : {"/?", "-?", "-h"}) {
        HANDLE daymark = StartProgram(Program(), asking, folder.path().c_str());
        ASSERT_NE(daymark, nullptr);
        // The program waits in this box, so it has to be dismissed before the exit can be awaited.
        EXPECT_EQ(DismissBox(20000), USAGE) << asking;
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << asking;
        EXPECT_EQ(FindWindowA("Daymark", nullptr), nullptr) << asking;
    }
}

TEST(StartUp, AProfileInAMissingFolderIsToldAtOnce)
{
    TempFolder folder;
    const std::string missing = folder.file("no such folder");
    // The quotes are needed because the folder's name holds blanks; without them the path would
    // end at "no".
    HANDLE daymark = StartProgram(Program(), "\"" + missing + "\\daymark.ini\"");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(DismissBox(20000), "The folder of the profile " + missing +
                                     " does not exist. Daymark will start with no events and cannot save them.");
    // It goes on: the window comes, and the save at its end fails as
    // foretold; the user is asked and quits without saving.
    ASSERT_TRUE(WaitForMainWindow(20000));
    // Posted, because Exit blocks in the last save's dialog: a sent message would hold this
    // thread, which has to press the button.
    PostMessageA(FindWindowA("Daymark", nullptr), WM_COMMAND, 143, 0);  // Exit
    std::string asked;
    PressLastSaveButton(IDC_QUIT_UNSAVED, 20000, &asked);
    EXPECT_TRUE(Contains(asked, "could not save")) << asked;
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
}

// Asks the shell to change the tip of Daymark's icon: it can only when the
// icon is there.
bool TrayIconShown(HWND window)
{
    using NotifyFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);
    HMODULE shell = LoadLibraryA("shell32.dll");
    // The step through a plain function type lets the general pointer from GetProcAddress become
    // the real signature.
    auto notify = reinterpret_cast<NotifyFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(shell, "Shell_NotifyIconA")));
    NOTIFYICONDATAA data = {};
    // The size of the structure's first version, which the old shells know as well.
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    // The shell knows an icon by its window and this number together, so both must match those the
    // program added it with.
    data.uID = 0x7F05;
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, "Daymark", sizeof data.szTip);
    // Modifying fails when there is no such icon, and a shell without the function counts as no
    // icon.
    bool shown = notify && notify(NIM_MODIFY, &data);
    FreeLibrary(shell);
    return shown;
}

bool WaitUntilHidden(HWND window)
{
    // Up to 100 looks, 50 ms apart: five seconds at most.
    for (int tries = 0; tries < 100 && IsWindowVisible(window); ++tries)
        Sleep(50);
    // A destroyed window is not visible either, so the handle is checked too: hidden must not be
    // confused with ended.
    return IsWindow(window) && !IsWindowVisible(window);
}

TEST(StartUp, OnWindowsNTCloseLeavesTheTrayIcon)
{
    TempFolder folder;
    for (const char* version : {"nt40", "win10"}) {
        // Has to come before the start, since the program reads the system's version as it runs.
        // It is cleared again after the loop for the tests that follow.
        SetReportedVersion("daymark.exe", version);
        const std::string profile = folder.file(std::string(version) + ".ini");
        // These settings pick the tray among the outcomes of Close.
        WriteWholeFile(profile, "[General]\r\nUseTray=1\r\nMinOnClose=0\r\n");
        HANDLE daymark = StartProgram(Program(), profile);
        ASSERT_NE(daymark, nullptr);
        ASSERT_TRUE(WaitForMainWindow(20000)) << version;
        HWND window = FindWindowA("Daymark", nullptr);

        // Sent, so that Close has been handled before the checks begin.
        SendMessageA(window, WM_COMMAND, 1, 0);  // Close
        EXPECT_TRUE(WaitUntilHidden(window)) << version << ": Close ended the program";
        EXPECT_TRUE(TrayIconShown(window)) << version;
        // The shell's message for a click on the icon.
        SendMessageA(window, 1124, 0x7F05, WM_LBUTTONDOWN);
        EXPECT_TRUE(IsWindowVisible(window)) << version;

        PostMessageA(window, WM_COMMAND, 143, 0);  // Exit
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << version;
        // The shell is asked again after the exit, because hiding at Close and removing at the end
        // are separate steps.
        EXPECT_FALSE(TrayIconShown(window)) << version << ": the icon stayed behind";
    }
    ClearReportedVersion("daymark.exe");
}

// A device is no file: the file functions would open it instead.
TEST(StartUp, ADeviceNameIsRefusedAsTheProfile)
{
    TempFolder folder;
    // Different letter case, an extension and a folder in front do not make a device name a file:
    // "Aux.txt.ini" is still AUX.
    for (const std::string& named : {std::string("nul.ics"), std::string("CON"), std::string("lpt1.ini"),
                                     folder.file("Aux.txt.ini")}) {
        // With a time-out, so that a copy that took the device ends by itself.
        HANDLE daymark = StartProgram(Program(), named + " 2", folder.path().c_str());
        ASSERT_NE(daymark, nullptr);
        // The box repeats the name as it was typed, folder included.
        EXPECT_EQ(DismissBox(20000), named + " names a device of the system, such as NUL or COM1, not a file.\n"
                                             "Name another file.")
            << named;
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << named;
        EXPECT_EQ(CountMainWindows(), 0) << named;
    }
}

// A bare name is the current folder's file, else the Windows folder's,
// where the profile functions put one, else a new file in the current
// folder.
TEST(StartUp, ABareProfileNameIsLookedForInTheCurrentFolderThenTheWindowsFolder)
{
    const char NAME[] = "daymark-bare-name-test.ini";
    const std::string KEPT = "[General]\r\nUseTray=0\r\n";
    char windows[MAX_PATH];
    ASSERT_NE(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    const std::string inWindows = std::string(windows) + "\\" + NAME;
    // The current folder wins when both have the file; the Windows folder is used only when it
    // alone has it; with neither, the new file goes to the current folder.
    const struct { bool inCurrent, inWindows; bool savedInWindows; } cases[] = {
        {true, true, false}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("current ") + (c.inCurrent ? "has it" : "has not") + ", Windows " +
                     (c.inWindows ? "has it" : "has not"));
        // A new folder for each case, so that no file from the case before decides the lookup.
        TempFolder folder;
        const std::string inCurrent = folder.file(NAME);
        if (c.inCurrent)
            WriteWholeFile(inCurrent, KEPT);
        // The Windows folder is shared by all cases and runs, so its copy is removed before each
        // case sets its own.
        DeleteFileA(inWindows.c_str());
        if (c.inWindows)
            WriteWholeFile(inWindows, KEPT);

        HANDLE daymark = StartProgram(Program(), NAME, folder.path().c_str());
        ASSERT_NE(daymark, nullptr);
        // Exit, since a new profile would hide in the tray at a Close.
        EXPECT_TRUE(WaitForMainWindow(20000));
        PostMessageA(FindWindowA("Daymark", nullptr), WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(WaitForExit(daymark, 20000), 0);
        // The starting text lacks "Position=", so the file that has it afterwards is the one the
        // program chose. The other one must lack it, which also rules out saving to both.
        const std::string saved = ReadWholeFile(c.savedInWindows ? inWindows : inCurrent);
        const std::string other = ReadWholeFile(c.savedInWindows ? inCurrent : inWindows);
        EXPECT_TRUE(Contains(saved, "Position=")) << saved;
        EXPECT_FALSE(Contains(other, "Position=")) << other;
        DeleteFileA(inWindows.c_str());
        // The save may leave a backup beside the profile, which would otherwise stay in the
        // Windows folder.
        DeleteFileA((inWindows + ".bak").c_str());
    }
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());  // the temporary folder's path is plain ASCII
}

std::string ReadWideNamedFile(const std::wstring& path)
{
    // Opened by its wide name, since the test's folder has no faithful ANSI name. A file that
    // cannot be opened reads as empty.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    // Reads at most 65536 bytes; the resize below cuts the text to what came.
    std::string text(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &got, nullptr);
    CloseHandle(file);
    text.resize(got);
    return text;
}

bool WriteWideNamedFile(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure too, so the test never starts from half a profile.
    bool whole = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                 written == text.size();
    CloseHandle(file);
    return whole;
}

// The ANSI name of a folder whose name the ANSI code page cannot hold has
// '?' where it fails; the program reaches its folder by the short name.
TEST(StartUp, AProgramInAFolderNamedOutsideTheAnsiCodePageFindsItsProfile)
{
    TempFolder folder;
    // The name mixes blanks, a letter that Western code pages have and two Japanese characters
    // that they lack.
    const std::wstring place = Wide(folder.path()) + L"\\my app \u00fc \u65e5\u672c";
    ASSERT_TRUE(CreateDirectoryW(place.c_str(), nullptr));
    const std::wstring program = place + L"\\daymark.exe";
    const std::wstring profile = place + L"\\daymark.ini";
    // The program is copied there because, with no profile named, it is to use the daymark.ini of
    // its own folder.
    ASSERT_TRUE(CopyFileW(Wide(Program()).c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(WriteWideNamedFile(profile, "[General]\r\nUseTray=0\r\n"));

    // The program's path is quoted for its blanks; the only argument is a time-out of one second.
    std::wstring line = L"\"" + program + L"\" 1";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The wide call may write into its command line, so it gets the string's own buffer and not a
    // constant.
    ASSERT_TRUE(CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    CloseHandle(process.hThread);
    EXPECT_EQ(WaitForExit(process.hProcess, 20000), 0) << "a box about the folder held it up";
    EXPECT_TRUE(Contains(ReadWideNamedFile(profile), "Position=")) << ReadWideNamedFile(profile);

    // A folder can be removed only when it is empty, so its files go first, by their wide names.
    for (const wchar_t* name : {L"\\daymark.exe", L"\\daymark.ini", L"\\daymark.ini.bak"})
        DeleteFileW((place + name).c_str());
    RemoveDirectoryW(place.c_str());
}

}  // namespace
