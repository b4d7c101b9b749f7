// Fuzzes the wrapping of the upcoming-events list with any text, any room and
// any character widths: every line fits its room or holds a single word, each
// continuation keeps its code and indent, and joining the lines gives back
// the whole text. A sink that tells how much fits gets the same lines as one
// that only measures, with one call per line.
#include <cstring>
#include <vector>
#include "fuzz/fuzz_check.h"
#include "view/event_lines.h"

namespace {

struct Collected {
    int widths[256];
    std::vector<std::string> lines;
    int widthCalls = 0;
    int fitCalls = 0;
};

// Adds the widths of the characters, as a font without kerning measures.
int SumWidths(const int (&widths)[256], const char* text, int length)
{
    Require(length >= 0 && static_cast<size_t>(length) <= std::strlen(text));
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += widths[static_cast<uint8_t>(text[i])];
    return width;
}

int MeasureText(const char* text, int length, void* context)
{
    Collected* collected = static_cast<Collected*>(context);
    ++collected->widthCalls;
    return SumWidths(collected->widths, text, length);
}

// The longest prefix within room, by widths added one by one.
int FitText(const char* text, int length, int room, void* context)
{
    Collected* collected = static_cast<Collected*>(context);
    ++collected->fitCalls;
    Require(length >= 0 && static_cast<size_t>(length) <= std::strlen(text));
    int width = 0;
    int fits = 0;
    for (; fits < length; ++fits) {
        width += collected->widths[static_cast<uint8_t>(text[fits])];
        if (width > room)
            break;
    }
    return fits;
}

void CollectLine(const char* line, void* context)
{
    static_cast<Collected*>(context)->lines.push_back(line);
}

constexpr size_t CONTINUATION_PREFIX = 6;  // the code and five blanks
// A continuation is at most four characters longer than the line it
// continues (its indent, less the code and blank cut away), so a first line
// up to this length keeps every character. Event lines are shorter still: a
// code, a bullet, a blank and at most EVENT_TEXT_MAX characters of text.
constexpr size_t WHOLE_LINE_MAX = LIST_LINE_MAX - 4;
static_assert(3 + EVENT_TEXT_MAX <= WHOLE_LINE_MAX, "every event text is kept whole");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A first line is cut to a list line at once; longer inputs add nothing.
    if (size < 4 || size > 4 + LIST_LINE_SIZE + 8)
        return 0;
    Collected collected;
    // The room, -100...1947, and three widths for blanks, letters and the
    // rest, so that a few bytes reach every kind of line.
    int room = (data[0] | (data[1] & 7) << 8) - 100;
    int blank = data[2] % 8, narrow = data[3] % 16;
    for (int c = 0; c < 256; ++c)
        collected.widths[c] = c == ' ' ? blank : (c >= 'a' && c <= 'z') ? narrow : (c % 32);
    std::string firstLine = InputText(data + 4, size - 4);
    if (firstLine.empty())
        return 0;

    LineSink sink{MeasureText, CollectLine, &collected, room};
    AddWrappedLine(sink, firstLine.c_str());
    Collected fitted;
    std::memcpy(fitted.widths, collected.widths, sizeof fitted.widths);
    LineSink fitSink{MeasureText, CollectLine, &fitted, room, FitText};
    AddWrappedLine(fitSink, firstLine.c_str());
    Require(fitted.lines == collected.lines);
    // One fit a line; without it a search over at most 254 breaks a line.
    int lineCount = static_cast<int>(collected.lines.size());
    Require(fitted.fitCalls == lineCount && fitted.widthCalls == 0);
    Require(collected.widthCalls <= 9 * lineCount);

    const std::vector<std::string>& lines = collected.lines;
    Require(!lines.empty());
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        Require(line.size() <= LIST_LINE_MAX && line[0] == firstLine[0]);
        size_t textStart = i == 0 ? 1 : CONTINUATION_PREFIX;
        if (i > 0) {
            Require(line.compare(0, CONTINUATION_PREFIX, std::string(1, line[0]) + "     ") == 0);
            joined += ' ';
        }
        int width = SumWidths(collected.widths, line.c_str() + 1, static_cast<int>(line.size() - 1));
        // Too wide only when there is no blank left to break at.
        if (width > room)
            Require(line.find(' ', textStart) == std::string::npos);
        joined += line.substr(textStart);
    }
    // What the list holds of the text: the first line as a line can hold it,
    // of a longer line at least its beginning.
    std::string whole = firstLine.substr(0, LIST_LINE_MAX).substr(1);
    if (firstLine.size() <= WHOLE_LINE_MAX)
        Require(joined == whole);
    else
        Require(whole.compare(0, joined.size(), joined) == 0);
    return 0;
}
