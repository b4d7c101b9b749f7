// The command line "[inifile] [timeout]".
#pragma once
#include <cstddef>
#include <cstdint>

enum CommandLineResult {
    COMMAND_LINE_OK,
    COMMAND_LINE_PATH_TOO_LONG,  // the profile path does not fit the buffer
};

// Fills the profile path (empty for the default), the time-out and its
// active flag. A line that starts with a number is a time-out alone; after
// a path the time-out is the text after the first space.
CommandLineResult ParseCommandLine(const char* line, char* profilePath, size_t pathSize,
                                   int32_t* countdownSeconds, int32_t* countdownActive);
