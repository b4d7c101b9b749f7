// Fuzzes the command-line grammar with any line and any size of path buffer:
// a request for help or an open quote always shows the usage;
// the path it names comes from the line and fits its buffer, the time-out
// flag follows the time-out, and a buffer big enough for the whole line is
// never refused.
#include <cstdlib>
#include <cstring>
#include "app/command_line.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr int32_t UNTOUCHED = 0x2468ACE;

struct Parsed {
    CommandLineResult result;
    std::string path;
    int32_t seconds;
    int32_t active;
};

Parsed Parse(const std::string& line, size_t pathSize)
{
    // A buffer of exactly the size given, so that ASan sees any overrun.
    char* path = static_cast<char*>(std::malloc(pathSize));
    Require(path != nullptr);
    std::memset(path, 'X', pathSize);
    Parsed parsed;
    parsed.seconds = 0;
    parsed.active = UNTOUCHED;
    parsed.result = ParseCommandLine(line.c_str(), path, pathSize, &parsed.seconds, &parsed.active);
    Require(std::memchr(path, 0, pathSize) != nullptr);
    parsed.path = path;
    std::free(path);
    return parsed;
}

bool StartsWithNumber(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    if (*text == '-' || *text == '+')
        ++text;
    return *text >= '0' && *text <= '9';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t pathSize = 1 + data[0];
    std::string line = InputText(data + 1, size - 1);

    Parsed parsed = Parse(line, pathSize);
    Require(parsed.result == COMMAND_LINE_OK || parsed.result == COMMAND_LINE_PATH_TOO_LONG ||
            parsed.result == COMMAND_LINE_USAGE);
    // A request for help or a quote left open shows the usage, whatever the buffer.
    if (parsed.result == COMMAND_LINE_USAGE) {
        Require(Parse(line, line.size() + 1).result == COMMAND_LINE_USAGE);
        return 0;
    }
    if (parsed.result == COMMAND_LINE_OK) {
        Require(parsed.active == parsed.seconds);
        Require(parsed.path.size() < pathSize);
        Require(line.find(parsed.path) != std::string::npos);
    }
    if (StartsWithNumber(line.c_str())) {
        // A line that starts with a number is a time-out alone.
        Require(parsed.result == COMMAND_LINE_OK && parsed.path.empty());
        long long reference = std::strtoll(line.c_str(), nullptr, 10);
        reference = reference > INT32_MAX ? INT32_MAX : reference < INT32_MIN ? INT32_MIN : reference;
        Require(parsed.seconds == reference);
    }

    // The path can never be longer than the line, and a bigger buffer reads
    // the same path.
    Parsed roomy = Parse(line, line.size() + 1);
    Require(roomy.result == COMMAND_LINE_OK);
    if (parsed.result == COMMAND_LINE_OK)
        Require(roomy.path == parsed.path && roomy.seconds == parsed.seconds);
    else
        Require(roomy.path.size() >= pathSize);
    return 0;
}
