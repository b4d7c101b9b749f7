/*
 * Splits a profile that arrives in pieces of any size into lines and sorts them: event items go to
 * the taker, end marks are dropped and the rest is kept for the document. Fed bytes wait in
 * pending until their line end arrives, and finishing handles what is left and parses the kept
 * text. A failure stays in the reader's ok flag, stops further work and comes out as an empty
 * document.
 */
#include "settings/profile_reader.h"
#include <cstring>
#include "settings/profile_end_mark.h"
#include "settings/profile_events.h"
#include "settings/profile_keys.h"

namespace {

const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Sorts one line, given without its line end, to the taker, the document
// or nowhere.
void HandleLine(ProfileReader* reader, const char* line, size_t length, size_t endLength)
{
    // The mark is stepped over only to recognise the line; a kept first line is appended from its
    // true start, mark included.
    const char* text = line;
    size_t textLength = length;
    if (reader->firstLine) {
        reader->firstLine = false;
        if (length >= 3 && std::memcmp(line, BYTE_ORDER_MARK, 3) == 0) {
            text += 3;
            textLength -= 3;
        }
    }
    uint32_t nameOffset, nameLength;
    if (ReadHeadingLine(text, static_cast<uint32_t>(textLength), &nameOffset, &nameLength)) {
        bool events = SameName(text + nameOffset, nameLength, EVENTS_SECTION, std::strlen(EVENTS_SECTION));
        // Any heading ends the item lines, and a second [Events] does not start them again: its
        // lines are kept like those of other sections.
        reader->inEvents = events && !reader->eventsSeen;
        reader->eventsSeen |= events;
    } else if (IsEndMarkLine(text, textLength)) {
        // A save appends its own end mark, so a kept one would end up in the middle of the new
        // text.
        return;
    } else if (reader->inEvents && reader->take) {
        ProfileEntry entry{};
        entry.text = text;
        entry.length = static_cast<uint32_t>(textLength);
        ReadEntryLine(&entry);
        int32_t number = entry.kind == ENTRY_KEY ? ItemKeyNumber(text + entry.nameOffset, entry.nameLength) : -1;
        if (number >= 0) {
            reader->ok &= reader->take(reader->context, &entry, number);
            return;
        }
    }
    reader->ok &= AppendText(&reader->kept, line, length + endLength);
}

// Hands on every line that a '\n' ends and keeps the rest for later.
void HandleEndedLines(ProfileReader* reader)
{
    char* text = reader->pending.data;
    size_t length = reader->pending.length;
    size_t at = 0;
    // Bytes searched by an earlier call are not searched again, so a long line that comes in many
    // pieces is scanned once.
    size_t from = reader->scanned;
    while (reader->ok && from < length) {
        const char* newline = static_cast<const char*>(std::memchr(text + from, '\n', length - from));
        if (!newline)
            break;
        size_t end = static_cast<size_t>(newline - text);
        // For "ab\r\ncd" the '\n' is at 3 and endLength is 2, so the line is 2 long and "cd" waits
        // at the front of pending. The test against at keeps an empty line from looking at the
        // byte before its start.
        size_t endLength = end > at && text[end - 1] == '\r' ? 2 : 1;
        HandleLine(reader, text + at, end + 1 - endLength - at, endLength);
        at = end + 1;
        from = at;
    }
    std::memmove(text, text + at, length - at);
    reader->pending.length = length - at;
    text[reader->pending.length] = '\0';
    reader->scanned = reader->pending.length;
}

}  // namespace

void StartProfileReader(ProfileReader* reader, ItemLineTaker take, void* context)
{
    *reader = ProfileReader{};
    // The reset above frees nothing, so a reader used before must have been finished or freed.
    reader->take = take;
    reader->context = context;
    reader->firstLine = true;
    reader->ok = true;
}

bool FeedProfileReader(ProfileReader* reader, const char* data, size_t length)
{
    if (!reader->ok || !AppendText(&reader->pending, data, length)) {
        reader->ok = false;
        return false;
    }
    HandleEndedLines(reader);
    return reader->ok;
}

bool FinishProfileReader(ProfileReader* reader, ProfileDocument* document)
{
    // No '\n' is left: the rest splits at each CR, as the system reads a
    // file without any '\n'.
    const char* text = reader->pending.data;
    size_t length = reader->pending.length;
    for (size_t at = 0; reader->ok && at < length;) {
        const char* cr = static_cast<const char*>(std::memchr(text + at, '\r', length - at));
        size_t end = cr ? static_cast<size_t>(cr - text) : length;
        HandleLine(reader, text + at, end - at, cr ? 1 : 0);
        at = cr ? end + 1 : length;
    }
    bool ok = reader->ok;
    ProfileText kept = reader->kept;
    // The kept text is taken out of the reader first; otherwise freeing the reader would free what
    // the document is about to own.
    reader->kept = ProfileText{};
    FreeProfileReader(reader);
    if (!ok) {
        FreeText(&kept);
        ParseProfile(document, nullptr, 0);
        return false;
    }
    // The document takes the text, and frees it when it cannot.
    return ParseProfile(document, kept.data, kept.length);
}

void FreeProfileReader(ProfileReader* reader)
{
    FreeText(&reader->kept);
    FreeText(&reader->pending);
}

bool ReadProfileText(const char* text, size_t length, ItemLineTaker take, void* context,
                     ProfileDocument* document)
{
    ProfileReader reader;
    StartProfileReader(&reader, take, context);
    // The result can be ignored because finishing checks the same flag.
    FeedProfileReader(&reader, text, length);
    return FinishProfileReader(&reader, document);
}
