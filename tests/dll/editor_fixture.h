// The event editor's tests: a list and an owner window made for each test,
// the editor's clock set to a day before the one the tests edit, and the
// real dialog opened on a day with a script working it from another thread.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"
#include "companion/companion_api.h"
#include "companion/repeating_bridge.h"
#include "dll/event_editor.h"
#include "tests/support/dialogs.h"

constexpr EditDate SOLSTICE = {2026, 11, 0, 21};
constexpr const char* SOLSTICE_CAPTION = "Events of Monday, 21 December 2026";

// The editor's clock: the day the tests call today, January = 1 as the
// system counts.
void SetToday(int year, int month, int day);
void WINAPI FakeLocalTime(LPSYSTEMTIME now);

class EventEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = CreateEmptyEventList();
        ASSERT_NE(list, nullptr);
        owner = CreateWindowA("STATIC", "Editor test owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        state = {};
        SetToday(2026, 12, 1);  // before SOLSTICE, so that it is a day to come
        EditorLocalTime = FakeLocalTime;
    }
    void TearDown() override
    {
        EditorLocalTime = GetLocalTime;
        DestroyWindow(owner);
        DestroyEventList(list);
        ClearRepeatingEvents(&repeating);
    }

    void FillSeries(const std::vector<const char*>& lines)
    {
        for (const char* line : lines)
            ASSERT_NE(AddRepeatingLine(&repeating, line, nullptr), nullptr) << line;
    }

    // Every repeating event as its profile line, in list order.
    std::vector<std::string> SeriesLines()
    {
        std::vector<std::string> lines;
        for (RepeatingEvent* event = repeating.head; event; event = event->next) {
            char line[REPEATING_LINE_MAX];
            lines.push_back(FormatRepeatingLine(line, sizeof line, *event) ? line : "(does not format)");
        }
        return lines;
    }

    void Fill(const std::vector<const char*>& lines)
    {
        for (const char* line : lines)
            ASSERT_NE(AddEvent(list, line), nullptr) << line;
    }

    // Every record as its profile line, in list order.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        RewindEvents(list);
        while (EventRecord* record = NextEvent(list)) {
            char line[400];
            std::snprintf(line, sizeof line, "%02d/%02d/%04d %s", static_cast<int>(record->month + 1),
                          static_cast<int>(record->day), static_cast<int>(record->year), record->text);
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<EventRecord*> Records()
    {
        std::vector<EventRecord*> records;
        RewindEvents(list);
        while (EventRecord* record = NextEvent(list))
            records.push_back(record);
        return records;
    }

    // Opens the editor on the day and runs the script against its dialog.
    void Edit(const EditDate& date, const char* caption, const std::function<void(HWND)>& script)
    {
        std::string failure = RunBeside(
            [&] {
                HWND dialog = WaitForDialog(caption);
                if (dialog == nullptr)
                    return std::string("no dialog captioned ") + caption;
                script(dialog);
                return std::string();
            },
            [&] { DMEditEvents(owner, &list->collection, &date, &state); });
        EXPECT_EQ(failure, "");
    }
    void Edit(const std::function<void(HWND)>& script) { Edit(SOLSTICE, SOLSTICE_CAPTION, script); }

    // The same through the entry point that takes the repeating events too.
    void EditWithSeries(const std::function<void(HWND)>& script)
    {
        RepeatingListCollection adapter;
        OpenRepeatingCollection(&adapter, &repeating);
        std::string failure = RunBeside(
            [&] {
                HWND dialog = WaitForDialog(SOLSTICE_CAPTION);
                if (dialog == nullptr)
                    return std::string("no dialog captioned ") + SOLSTICE_CAPTION;
                script(dialog);
                return std::string();
            },
            [&] { DMEditEventsEx(owner, &list->collection, &adapter.collection, &SOLSTICE, &state); });
        EXPECT_EQ(failure, "");
    }

    EventList* list = nullptr;
    RepeatingList repeating = {};
    HWND owner = nullptr;
    AppStateRecord state = {};
};

// The lines the dialog's list shows, and the button Enter presses.
std::vector<std::string> Shown(HWND dialog);
int DefaultButton(HWND dialog);
