// Message boxes as a person meets them: found by their caption, read and
// answered, either at once or from a helper thread while the code under
// test sits in the box's modal loop.
#pragma once
#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The control of a message box that holds its text.
constexpr int BOX_TEXT_ID = 0xFFFF;

// Reads a shown box's text, presses its OK and waits until it is gone; the
// text.
std::string PressOk(HWND box);
// Waits for a shown box (a dialog, class "#32770") captioned `caption` (any
// caption when null) of the program `process` (any program when 0) and
// answers it with OK; its text, or "" when none came in time.
std::string DismissBox(DWORD milliseconds, const char* caption = "Daymark", DWORD process = 0);

// Daymark's dialog for a last save that failed: waits for it, hands back its
// text and presses `button` (IDC_RETRY_SAVE, IDC_QUIT_UNSAVED, ...); false
// when none came in time.
bool PressLastSaveButton(int button, DWORD milliseconds, std::string* text);

struct SeenBox {
    std::string caption;
    std::string text;
};

// While it lives, a helper thread presses OK on message boxes and notes
// their captions and texts.
class MessageBoxWatcher {
public:
    // The next `count` boxes captioned `caption`, of any program; it gives
    // up ten seconds after its start or its last box.
    explicit MessageBoxWatcher(const char* caption, int count = 1);
    // Every box of this program, whatever its caption, until it goes.
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Waits until the boxes it was made for came or it gave up; their
    // texts, one line each, or "" when none came.
    std::string Text();
    // The boxes it has answered so far.
    std::vector<SeenBox> Seen();

private:
    void Watch();
    const std::string caption_;
    const bool everyBox_;  // every box of this program, until the watcher goes
    const DWORD process_;  // 0: any program
    int left_;             // boxes still to answer, when not every box
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<SeenBox> seen_;
    std::thread thread_;
};
