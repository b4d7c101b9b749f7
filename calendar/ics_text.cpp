/*
 * Turns the bytes of a calendar stream into logical lines, takes a line apart, converts its text
 * between UTF-8 and an ANSI code page, and folds lines again for writing. The line reader keeps
 * its state in IcsLineReader between calls: it is started once, fed pieces cut at any byte, then
 * finished, which releases the last line. Splitting works inside the caller's line, so names,
 * parameters and value are pointers into it and live as long as it does. Text conversions write to
 * caller buffers of a given size, and the code page is reached through the two function pointers
 * of CodePageConversion.
 */
#include "calendar/ics_text.h"
#include <cstring>

static int Latin1FromUnicode(uint32_t codePoint, char* out, int size)
{
    if (codePoint > 0xFF || size < 1)
        return 0;
    out[0] = static_cast<char>(codePoint);
    return 1;
}

static int Latin1ToUnicode(const char* text, size_t, uint32_t* codePoint)
{
    *codePoint = static_cast<unsigned char>(text[0]);
    return 1;
}

const CodePageConversion LATIN1_CONVERSION = {Latin1FromUnicode, Latin1ToUnicode};

void StartLineReader(IcsLineReader* reader, IcsLineHandler handler, void* context)
{
    reader->length = 0;
    reader->overlong = false;
    reader->lineEnded = false;
    reader->afterCR = false;
    reader->handler = handler;
    reader->context = context;
}

// The handler gets the reader's own buffer, which the next line overwrites, so it must copy what
// it wants to keep. The buffer has one byte beyond ICS_LINE_SIZE for the terminator. Blank lines
// are dropped here.
static void HandOver(IcsLineReader* reader)
{
    reader->line[reader->length] = '\0';
    if (reader->length > 0 || reader->overlong)
        reader->handler(reader->context, reader->line, reader->overlong);
    reader->length = 0;
    reader->overlong = false;
}

// A line is held back after its end until the next byte shows whether it continues: "AB", CRLF, "
// C" gives the one line "ABC", even when the pieces are cut between CR, LF and blank.
void FeedLineReader(IcsLineReader* reader, const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        char c = data[i];
        // The LF of a CRLF has to go before the line end test below; counted as a second end, it
        // would hand the line over before a fold could be seen.
        if (c == '\n' && reader->afterCR) {
            reader->afterCR = false;
            continue;
        }
        reader->afterCR = c == '\r';
        if (c == '\r' || c == '\n') {
            // A second end in a row means that the pending line cannot be continued. The flag
            // stays set for the blank line just ended.
            if (reader->lineEnded)
                HandOver(reader);
            reader->lineEnded = true;
            continue;
        }
        if (reader->lineEnded) {
            reader->lineEnded = false;
            // A blank or tab after a line end continues the line; it is
            // not part of the text.
            if (c == ' ' || c == '\t')
                continue;
            HandOver(reader);
        }
        if (reader->length < ICS_LINE_SIZE)
            reader->line[reader->length++] = c;
        else
            reader->overlong = true;
    }
}

void FinishLineReader(IcsLineReader* reader)
{
    // Also delivers a last line that has no line end. Clearing the flags afterwards keeps a blank
    // at the start of later input from being taken for a fold.
    HandOver(reader);
    reader->lineEnded = false;
    reader->afterCR = false;
}

static char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(const char* a, const char* b)
{
    // If b is the shorter one, its terminator differs from the character in a, so neither string
    // is read past its end.
    while (*a && Upper(*a) == Upper(*b)) {
        ++a;
        ++b;
    }
    return *a == '\0' && *b == '\0';
}

// Reads one parameter value, quoted or not, terminating it in place; the
// character after it (';', ':', or '\0' when the line is broken).
static char ReadParameterValue(char*& p, const char** value)
{
    *value = p;
    for (;;) {
        if (*p == '"') {
            // A quoted part may hold ';', ':' and ','; its quotes go.
            char* write = p;
            ++p;
            while (*p && *p != '"')
                *write++ = *p++;
            if (*p != '"')
                return '\0';
            ++p;
            // Closes the gap left by the quotes: for "a:b":v the text a:b moves down one byte and
            // the rest of the line two. The ranges overlap, hence memmove. Scanning resumes behind
            // the quoted part, so its ':' does not end the value.
            std::memmove(write, p, std::strlen(p) + 1);
            p = write;
            continue;
        }
        if (*p == '\0' || *p == ';' || *p == ':') {
            char stop = *p;
            *p = '\0';
            if (stop != '\0')
                ++p;
            return stop;
        }
        ++p;
    }
}

// Given DTSTART;TZID=X:2026, the name is DTSTART, the one parameter TZID with value X, and the
// value 2026. On false the line may already hold some terminators.
bool SplitContentLine(char* line, IcsContentLine* out)
{
    out->parameterCount = 0;
    out->name = line;
    out->value = "";
    char* p = line;
    while (*p && *p != ';' && *p != ':')
        ++p;
    if (p == line || *p == '\0')
        return false;
    char stop = *p;
    *p++ = '\0';
    while (stop == ';') {
        char* name = p;
        while (*p && *p != '=' && *p != ';' && *p != ':')
            ++p;
        if (*p != '=')
            return false;
        *p++ = '\0';
        const char* value = nullptr;
        stop = ReadParameterValue(p, &value);
        if (stop == '\0')
            return false;
        // Parameters beyond the table are not ones this reader looks at.
        if (out->parameterCount < ICS_PARAMETER_MAX)
            out->parameters[out->parameterCount++] = {name, value};
    }
    out->value = p;
    return true;
}

const char* FindParameter(const IcsContentLine& line, const char* name)
{
    for (int i = 0; i < line.parameterCount; ++i) {
        if (SameName(line.parameters[i].name, name))
            return line.parameters[i].value;
    }
    return nullptr;
}

void UnescapeText(const char* value, char* out, size_t size, bool firstLineOnly)
{
    if (size == 0)
        return;
    size_t n = 0;
    for (const char* p = value; *p && n + 1 < size; ++p) {
        char c = *p;
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c == '\\' && p[1] != '\0') {
            ++p;
            c = *p;
            if (c == 'n' || c == 'N') {
                if (firstLineOnly)
                    break;
                c = ' ';
            }
        }
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // turn into blanks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
        out[n++] = c;
    }
    out[n] = '\0';
}

// Decodes one UTF-8 sequence; the bytes it took, with 0xFFFD for a
// broken, overlong or surrogate sequence.
static int DecodeUtf8(const unsigned char* p, uint32_t* codePoint)
{
    unsigned char lead = p[0];
    int length;
    uint32_t value;
    uint32_t least;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 lie beyond
    // U+10FFFF; like stray continuation bytes they are consumed singly.
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        *codePoint = 0xFFFD;
        return 1;
    }
    for (int i = 1; i < length; ++i) {
        // The terminator is no continuation byte either, so a sequence cut off by the end of the
        // text is not read past it. The offending byte is left for the next call: E2 41 gives '?'
        // and then 'A'.
        if ((p[i] & 0xC0) != 0x80) {
            *codePoint = 0xFFFD;
            return i;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Catches overlong forms the lead byte does not reveal, such as E0 80 80, whose value 0 is
    // below 0x800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;
    *codePoint = value;
    return length;
}

size_t Utf8ToAnsi(const char* utf8, char* out, size_t size, const CodePageConversion& codePage)
{
    if (size == 0)
        return 0;
    size_t n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t codePoint;
        p += DecodeUtf8(p, &codePoint);
        char bytes[8];
        int count = codePoint == 0xFFFD ? 0 : codePage.fromUnicode(codePoint, bytes, sizeof bytes);
        if (count <= 0) {
            bytes[0] = '?';
            count = 1;
        }
        // Tests the whole character plus the terminator, so a multibyte ANSI character is never
        // stored in part.
        if (n + count + 1 > size)
            break;
        std::memcpy(out + n, bytes, count);
        n += count;
    }
    out[n] = '\0';
    return n;
}

// Needs room for 4 bytes and adds no terminator. U+20AC, for example, becomes E2 82 AC.
static int EncodeUtf8(uint32_t codePoint, char* out)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = 0xFFFD;
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

bool AnsiToEscapedUtf8(const char* ansi, char* out, size_t size, const CodePageConversion& codePage)
{
    if (size == 0)
        return false;
    size_t n = 0;
    size_t remaining = std::strlen(ansi);
    const char* p = ansi;
    while (remaining > 0) {
        char bytes[8];
        int count;
        // p is at the start of a character here. In double-byte code pages a backslash can be a
        // second byte; toUnicode consumes that with its lead, so it is not escaped.
        if (*p == '\\' || *p == ';' || *p == ',') {
            bytes[0] = '\\';
            bytes[1] = *p;
            count = 2;
            ++p;
            --remaining;
        } else {
            uint32_t codePoint = 0xFFFD;
            int taken = codePage.toUnicode(p, remaining, &codePoint);
            // A count outside the remaining bytes would stall the loop or make remaining wrap
            // around.
            if (taken < 1 || static_cast<size_t>(taken) > remaining)
                taken = 1;
            p += taken;
            remaining -= taken;
            if (codePoint < 0x20 || codePoint == 0x7F)
                codePoint = ' ';
            count = EncodeUtf8(codePoint, bytes);
        }
        // On failure out still holds a terminated text, cut between whole characters or escapes.
        if (n + count + 1 > size) {
            out[n] = '\0';
            return false;
        }
        std::memcpy(out + n, bytes, count);
        n += count;
    }
    out[n] = '\0';
    return true;
}

bool WriteFoldedLine(const char* line, IcsOutput output, void* context)
{
    constexpr size_t FOLD_OCTETS = 75;
    size_t remaining = std::strlen(line);
    const char* p = line;
    bool first = true;
    // The first pass runs even for an empty line, which is written as a bare CRLF. 160 ASCII
    // octets give pieces of 75, 74 and 11.
    while (first || remaining > 0) {
        // A continuation's leading blank counts towards its 75 octets.
        size_t room = first ? FOLD_OCTETS : FOLD_OCTETS - 1;
        size_t piece = remaining < room ? remaining : room;
        // p[piece] would begin the next piece, so the cut moves back until that is no continuation
        // byte: a two-byte character at offsets 74 and 75 shortens the piece to 74.
        while (piece < remaining && piece > 0 && (static_cast<unsigned char>(p[piece]) & 0xC0) == 0x80)
            --piece;
        // With nothing but continuation bytes in reach there is no boundary to find; cutting at
        // full width keeps the loop advancing.
        if (piece == 0)
            piece = remaining < room ? remaining : room;
        if (!first && !output(context, " ", 1))
            return false;
        if (!output(context, p, piece) || !output(context, "\r\n", 2))
            return false;
        p += piece;
        remaining -= piece;
        first = false;
    }
    return true;
}
