// The command line "[inifile] [timeout]"; the profile path may be put in
// double quotes to hold blanks.
#pragma once
#include <cstddef>
#include <cstdint>

enum CommandLineResult {
    COMMAND_LINE_OK,
    COMMAND_LINE_PATH_TOO_LONG,  // the profile path does not fit the buffer
    COMMAND_LINE_USAGE,          // "/?", "-?" or "-h", or a quote left open: show the usage
};

// Fills the profile path (empty for the default), the time-out and its
// active flag. A line that starts with a number is a time-out alone; after
// a path the time-out is the text after the first space, after a quoted
// path the text after the closing quote.
CommandLineResult ParseCommandLine(const char* line, char* profilePath, size_t pathSize,
                                   int32_t* countdownSeconds, int32_t* countdownActive);

// The path's last part names one of the system's devices (CON, PRN, AUX,
// NUL, COM1 to COM9, LPT1 to LPT9, in any case, with any extension, with
// blanks or a colon after the name), which the file functions open instead
// of a file: no profile can be kept there.
bool NamesReservedDevice(const char* path);
// A name without a folder or a drive ("my.ini"), which the system's profile
// functions would look for in the Windows folder.
bool IsBareFileName(const char* path);
