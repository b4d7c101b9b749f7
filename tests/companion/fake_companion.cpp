// A stand-in for the companion library: records what the program hands
// over and changes what the test asks for.
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include "tests/companion/fake_record.h"

// Gives every entry point its record, after counting the call and noting the entry's name. Without
// the environment variable it answers null, and the entry points then return with their arguments
// untouched.
static FakeRecord* Record(const char* entry)
{
    // The process environment, not the C runtime's copy made at start-up.
    char address[32];
    if (!GetEnvironmentVariableA("DAYMARK_FAKE_RECORD", address, sizeof address))
        return nullptr;
    // The variable holds the record's address as hexadecimal text, so "1A2B00" is read as
    // 0x1A2B00. Library and test program share one process, which is why the address can be used
    // as it is.
    auto* record = reinterpret_cast<FakeRecord*>(std::strtoul(address, nullptr, 16));
    ++record->calls;
    // Cuts the name to 31 characters and always ends it with a zero, as lastEntry has 32 bytes.
    lstrcpynA(record->lastEntry, entry, sizeof record->lastEntry);
    return record;
}

// Stays "open" for a while, with its own message loop, as a dialog does.
static void StayOpen(FakeRecord* record, HWND owner)
{
    // With timerTicks at 0 the "dialog" closes at once and no message is taken from the queue.
    for (int tick = 0; tick < record->timerTicks; ++tick) {
        // Sent, not posted: the owner has dealt with the tick before the queue is emptied below.
        SendMessageA(owner, WM_TIMER, 1, 0);
        MSG message;
        // The null window takes messages for any window of this thread, and PeekMessage does not
        // block once the queue is empty.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

// The part shared by the three configure entries. It keeps the program's pointers, notes the
// general settings as they came, writes what the test asked for and only then stays open.
static void Configure(FakeRecord* record, HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                      ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                      char* bitmapPath)
{
    record->owner = owner;
    record->general = general;
    record->flags = changeFlags;
    record->colors = colors;
    record->customColors = customColors;
    record->fontDescriptions = fontDescriptions;
    record->fonts = fonts;
    record->sounds = sounds;
    record->bitmapPath = bitmapPath;
    // Must come before the write below, or generalSeen would hold the test's own new values.
    std::memcpy(record->generalSeen, general, sizeof record->generalSeen);
    if (record->applyGeneral)
        std::memcpy(general, record->newGeneral, sizeof record->newGeneral);
    // The flags have no apply switch: a record left at zero clears all fourteen of them.
    std::memcpy(changeFlags, record->newFlags, sizeof record->newFlags);
    if (record->applyColors)
        std::memcpy(colors, record->newColors, sizeof record->newColors);
    // The limit of 255 counts the closing zero, so at most 254 characters arrive.
    if (record->newBitmapPath[0])
        lstrcpynA(bitmapPath, record->newBitmapPath, 255);
    // Comes last so that the owner handles its timer ticks with the new values already in its
    // tables.
    StayOpen(record, owner);
}

extern "C" void WINAPI DMConfigure(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                                   ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                   char* bitmapPath)
{
    if (FakeRecord* record = Record("DMConfigure"))
        Configure(record, owner, general, changeFlags, colors, customColors, fontDescriptions, fonts, sounds,
                  bitmapPath);
}

// Exported only by the fake of the current version (fake_companion.def).
extern "C" void WINAPI DMConfigureEx(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                                     ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                     char* bitmapPath, int32_t* remindBefore)
{
    FakeRecord* record = Record("DMConfigureEx");
    if (!record)
        return;
    record->remindBefore = remindBefore;
    record->remindBeforeSeen = *remindBefore;
    // Written before Configure, whose message loop may already let the owner read the value.
    if (record->applyRemindBefore)
        *remindBefore = record->newRemindBefore;
    Configure(record, owner, general, changeFlags, colors, customColors, fontDescriptions, fonts, sounds,
              bitmapPath);
}

// Exported only by the fake of a newer version (newer_companion.def).
extern "C" void WINAPI DMConfigureMore(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                                       ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts,
                                       char* sounds, char* bitmapPath, MoreSettings* more)
{
    FakeRecord* record = Record("DMConfigureMore");
    if (!record)
        return;
    record->more = more;
    record->moreSeen = *more;
    if (record->applyMore) {
        // The assignment replaces the whole structure, so the caller's size is put aside and
        // restored; newMore.size never reaches the program.
        const int32_t size = more->size;
        *more = record->newMore;
        more->size = size;
    }
    Configure(record, owner, general, changeFlags, colors, customColors, fontDescriptions, fonts, sounds,
              bitmapPath);
}

extern "C" void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state)
{
    FakeRecord* record = Record("DMEditEvents");
    if (!record)
        return;
    record->owner = owner;
    record->events = events;
    // The date is copied, while events and state are kept as pointers to the program's own data.
    record->date = *date;
    record->state = state;
    // An empty addLine skips the call, and a line that AddFromText turns down leaves dirty as it
    // was.
    if (record->addLine[0] && events->operations->AddFromText(events, record->addLine))
        state->dirty = 1;
    if (record->removeAll) {
        // Runs after the adding, so a test that sets both addLine and removeAll has the new line
        // in the walk too. Next has to go on working after the event it just gave has been
        // removed.
        events->operations->Rewind(events);
        while (EventRecord* event = events->operations->Next(events)) {
            events->operations->Remove(events, event);
            state->dirty = 1;
        }
    }
}

extern "C" void WINAPI DMShowAboutBox(HWND owner, BOOL ctl3dActive)
{
    FakeRecord* record = Record("DMShowAboutBox");
    if (!record)
        return;
    record->owner = owner;
    record->ctl3d = ctl3dActive;
    if (int command = record->nestedCommand) {
        // Cleared before the command is sent, because a command that leads back into this function
        // would otherwise send itself again without end.
        record->nestedCommand = 0;
        SendMessageA(owner, WM_COMMAND, command, 0);
    }
    StayOpen(record, owner);
    // Asked after the loop, since the nested command or a timer tick may have destroyed the owner
    // in the meantime.
    record->ownerAliveAfter = IsWindow(owner);
}
