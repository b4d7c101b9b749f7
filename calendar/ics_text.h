// The text layer of iCalendar files: content lines unfolded from a byte
// stream, a line split into name, parameters and value, text values
// unescaped and escaped, UTF-8 against the ANSI code page, and folding.
#pragma once
#include <cstddef>
#include <cstdint>

// The conversion between Unicode and the system's ANSI code page. The
// program passes one that asks the platform; the core knows none itself.
struct CodePageConversion {
    // Writes the ANSI bytes of one character; their count, 0 when the
    // code page lacks the character.
    int (*fromUnicode)(uint32_t codePoint, char* out, int size);
    // Reads one ANSI character from text (length >= 1 bytes available);
    // the bytes it took (at least 1), with the code point set.
    int (*toUnicode)(const char* text, size_t length, uint32_t* codePoint);
};

// ISO 8859-1, where byte and code point are the same number.
extern const CodePageConversion LATIN1_CONVERSION;

// A logical line longer than this is cut and marked overlong.
constexpr size_t ICS_LINE_SIZE = 4096;

using IcsLineHandler = void (*)(void* context, const char* line, bool overlong);

// Joins folded lines (a line end followed by a blank or a tab) as bytes
// arrive, in any pieces; each finished line goes to the handler without
// its line end. CRLF, LF and a lone CR all end a line.
struct IcsLineReader {
    char line[ICS_LINE_SIZE + 1];
    size_t length;
    bool overlong;
    bool lineEnded;  // an end was seen; the next byte says whether it folds
    bool afterCR;    // the last byte was CR, so an LF belongs to it
    IcsLineHandler handler;
    void* context;
};

void StartLineReader(IcsLineReader* reader, IcsLineHandler handler, void* context);
void FeedLineReader(IcsLineReader* reader, const char* data, size_t size);
// Hands over the last line, if any.
void FinishLineReader(IcsLineReader* reader);

constexpr int ICS_PARAMETER_MAX = 8;

struct IcsParameter {
    const char* name;
    const char* value;  // quotes removed; several values keep their commas
};

// One content line "NAME;PARAM=VALUE;...:value", split in place.
struct IcsContentLine {
    const char* name;
    IcsParameter parameters[ICS_PARAMETER_MAX];
    int parameterCount;
    const char* value;
};

// Writes terminators into line; false when it is no content line.
bool SplitContentLine(char* line, IcsContentLine* out);
// The value of a parameter by name (any case), or null.
const char* FindParameter(const IcsContentLine& line, const char* name);
bool SameName(const char* a, const char* b);

// Unescapes a TEXT value into UTF-8: \\ \; \, become their character,
// \n and \N a blank (or the end, with firstLineOnly), control characters
// blanks. Stops when out is full; the result is always terminated.
void UnescapeText(const char* value, char* out, size_t size, bool firstLineOnly);

// UTF-8 to ANSI: characters the code page lacks and broken sequences
// become '?'; the result is cut at a character boundary to fit size - 1
// bytes. Returns the length written.
size_t Utf8ToAnsi(const char* utf8, char* out, size_t size, const CodePageConversion& codePage);

// ANSI to UTF-8 with TEXT escaping (\\ \; \,); false when out is too small.
bool AnsiToEscapedUtf8(const char* ansi, char* out, size_t size, const CodePageConversion& codePage);

// Writes bytes somewhere; false when they could not be written.
using IcsOutput = bool (*)(void* context, const char* bytes, size_t size);

// Writes one content line folded at 75 octets, never inside a UTF-8
// sequence, each piece ending in CRLF.
bool WriteFoldedLine(const char* line, IcsOutput output, void* context);
