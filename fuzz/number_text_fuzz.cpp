// Fuzzes the number forms of the profile (decimal, hexadecimal colours, the
// window position) against the C library's own conversions, clamped as the
// program clamps.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_check.h"
#include "settings/setting_text.h"

namespace {

constexpr int32_t UNTOUCHED = 0x13579BDF;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where strtol would start its digits: after blanks and a sign.
const char* DigitsStart(const char* text, bool* negative)
{
    while (IsBlank(*text))
        ++text;
    *negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    return text;
}

// strtoll's reading of a decimal clamped to 32 bits; false when no digits.
bool ReferenceDecimal(const char* text, int32_t* value, const char** rest)
{
    bool negative;
    const char* digits = DigitsStart(text, &negative);
    if (*digits < '0' || *digits > '9')
        return false;
    char* end;
    long long number = std::strtoll(text, &end, 10);
    *value = number > INT32_MAX ? INT32_MAX : number < INT32_MIN ? INT32_MIN : static_cast<int32_t>(number);
    *rest = end;
    return true;
}

void CheckDecimal(const char* text)
{
    int32_t expectedValue = UNTOUCHED;
    const char* expectedRest = nullptr;
    bool expected = ReferenceDecimal(text, &expectedValue, &expectedRest);

    int32_t value = UNTOUCHED;
    const char* rest = ScanDecimal(text, &value);
    Require((rest != nullptr) == expected);
    Require(value == expectedValue && rest == expectedRest);
    int32_t read = UNTOUCHED;
    Require(ReadDecimal(text, &read) == expected);
    Require(read == expectedValue);
}

void CheckHex(const char* text)
{
    bool negative;
    const char* digits = DigitsStart(text, &negative);
    uint32_t value = UNTOUCHED;
    bool found = ReadHex(text, &value);
    // strtoull reads the same digits, "0x" included; only the sign is ours.
    char* end;
    errno = 0;
    unsigned long long magnitude = std::strtoull(digits, &end, 16);
    bool expected = end != digits && *digits != '-' && *digits != '+' && !IsBlank(*digits);
    Require(found == expected);
    if (!expected) {
        Require(value == static_cast<uint32_t>(UNTOUCHED));
        return;
    }
    if (errno == ERANGE || magnitude > UINT32_MAX)
        magnitude = UINT32_MAX;
    uint32_t reference = static_cast<uint32_t>(magnitude);
    Require(value == (negative ? 0u - reference : reference));
}

// "x y": the second number is read only where the first one ends.
void CheckPosition(const char* text)
{
    WindowPosition position = {UNTOUCHED, UNTOUCHED};
    ReadPosition(text, &position);
    WindowPosition expected = {UNTOUCHED, UNTOUCHED};
    const char* rest;
    if (ReferenceDecimal(text, &expected.x, &rest))
        ReferenceDecimal(rest, &expected.y, &rest);
    Require(position.x == expected.x && position.y == expected.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text = InputText(data, size);
    CheckDecimal(text.c_str());
    CheckHex(text.c_str());
    CheckPosition(text.c_str());
    return 0;
}
