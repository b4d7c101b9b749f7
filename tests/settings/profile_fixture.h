// What the Wine tests of the whole profile share: a profile in a fresh
// folder, loads that forget the one before, the lines of a saved section,
// and message boxes answered by a button from a helper thread.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <thread>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "tests/support/dialogs.h"
#include "tests/support/message_boxes.h"
#include "tests/support/temp_folder.h"

// The lines of one section of a profile text, from its heading to the next.
inline std::string SectionText(const std::string& text, const std::string& section)
{
    std::string heading = "[" + section + "]\r\n";
    size_t start = text.find(heading);
    if (start == std::string::npos)
        return "";
    start += heading.size();
    size_t end = text.find("\r\n[", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
}

inline bool HasLine(const std::string& sectionText, const std::string& line)
{
    return ("\r\n" + sectionText).find("\r\n" + line + "\r\n") != std::string::npos;
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ProfileSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettingsTables();
        Events = nullptr;
        AppState.dirty = 0;
        Today = CalendarDate{126, 5, 1, 15};  // Monday 15 June 2026
        UseProfile(folder.file("daymark.ini"));
    }
    void TearDown() override { ForgetLoad(); }

    void UseProfile(const std::string& path)
    {
        profile = path;
        ASSERT_LT(path.size(), sizeof ProfilePath);
        std::snprintf(ProfilePath, sizeof ProfilePath, "%s", path.c_str());
    }
    void ForgetLoad()
    {
        DestroyEventList(Events);
        Events = nullptr;
        ResetSettingsTables();
    }
    // Loads the profile after forgetting any earlier load.
    void Reload()
    {
        ForgetLoad();
        ASSERT_TRUE(LoadSettings());
    }

    TempFolder folder;
    std::string profile;
};

// A box captioned "Daymark" as the helper thread met it.
struct AnsweredBox {
    bool came = false;
    bool yesAndNo = false;  // a question with Yes and No and nothing else
    std::string text;
};

// While it lives, a helper thread waits for the next box captioned
// "Daymark" of this program and answers it: with a button, or with Enter
// (the box's default button) when the button is 0.
class BoxAnswer {
public:
    explicit BoxAnswer(int button)
        : thread_([this, button] {
              HWND box = WaitForDialog("Daymark");
              if (!box)
                  return;
              box_.came = true;
              box_.yesAndNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDCANCEL) &&
                              !GetDlgItem(box, IDOK);
              box_.text = ControlText(box, BOX_TEXT_ID);
              if (button)
                  PostClick(box, button);
              else
                  PressKey(box, VK_RETURN);
              WaitUntilGone(box);
          })
    {
    }
    ~BoxAnswer()
    {
        if (thread_.joinable())
            thread_.join();
    }
    BoxAnswer(const BoxAnswer&) = delete;
    BoxAnswer& operator=(const BoxAnswer&) = delete;

    // Waits until the box was answered or none came in time.
    const AnsweredBox& Box()
    {
        if (thread_.joinable())
            thread_.join();
        return box_;
    }

private:
    AnsweredBox box_;
    std::thread thread_;
};
