// What a person or a screen reader meets of the running program, from
// another process: its keyboard, the window that has the focus, window
// texts, and waiting for things to happen.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "tests/support/dialogs.h"
#include "tests/support/windows.h"

// Makes the window the foreground window; false when it did not become it.
bool BringToFront(HWND window);

// The lines of a list box as a screen reader reads them (in Unicode, which
// comes whole from another process).
std::vector<std::string> ListLines(HWND list);

// The shown dialog (class #32770) that the window owns, or null.
HWND OwnedDialog(HWND owner);

// A date of the local calendar, and what the program's day button of it
// must say, made here with the C library's calendar and names.
struct LocalDate {
    int year;   // full year
    int month;  // 1-12
    int day;
    int weekday;      // 0 = Sunday
    int firstColumn;  // the weekday of the month's first day
};
LocalDate Today();
// The same day of the next month, or its last day where it has fewer.
LocalDate SameDayNextMonth(const LocalDate& date);
LocalDate OtherDayOfMonth(const LocalDate& date, int day);
// "Tuesday, 22 December 2026", then ", today" and ", N event(s)" as they apply.
std::string SpokenDay(const LocalDate& date, bool today, int events);
// The day button of a date of the month shown.
int DayButtonId(const LocalDate& date);

// Ends a started program at the end of a test that stopped early, so that
// no copy is left running for the next test.
class RunningProgram {
public:
    explicit RunningProgram(HANDLE process) : process_(process) {}
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    HANDLE get() const { return process_; }
    // Waits for the end; its exit code, or -1 when it did not end in time.
    int WaitForExit(DWORD milliseconds);

private:
    HANDLE process_;
};

// The program's main window once it is shown with its day buttons; null
// when none came.
HWND WaitForShownMainWindow();
