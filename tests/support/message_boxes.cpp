/*
 * Finds message boxes by polling, reads them and answers them with posted commands, so that no
 * caller is held in a box's modal loop. The free functions do this on the calling thread. A
 * watcher does it on its own thread, either for a set number of boxes or until it is destroyed,
 * and passes what it read through a list guarded by a mutex.
 */
#include "tests/support/message_boxes.h"
#include "resources/resource.h"
#include "tests/support/windows.h"

namespace {

const char DIALOG_CLASS[] = "#32770";

// How long a watcher waits for the next of its boxes.
constexpr DWORD GIVE_UP_MS = 10000;

void PressOkAndWait(HWND box)
{
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Gone before the next look, so that it is not read twice.
    WaitUntilGone(box, 5000);
}

}  // namespace

std::string PressOk(HWND box)
{
    // Read first, since the text goes with the box.
    std::string text = ControlText(box, BOX_TEXT_ID);
    PressOkAndWait(box);
    return text;
}

std::string DismissBox(DWORD milliseconds, const char* caption, DWORD process)
{
    HWND box = WaitForShownWindow(DIALOG_CLASS, caption, process, milliseconds);
    return box ? PressOk(box) : "";
}

bool PressLastSaveButton(int button, DWORD milliseconds, std::string* text)
{
    HWND box = nullptr;
    // The caption alone would also fit an ordinary message box, so the wait goes on until a window
    // that has the wanted button is there.
    bool came = WaitFor(
        [&] {
            box = FindShownWindow(DIALOG_CLASS, "Daymark");
            return box && GetDlgItem(box, button);
        },
        milliseconds);
    if (!came)
        return false;
    *text = ControlText(box, IDC_LAST_SAVE_TEXT);
    PostMessageA(box, WM_COMMAND, button, 0);
    WaitUntilGone(box, 5000);
    return true;
}

MessageBoxWatcher::MessageBoxWatcher(const char* caption, int count)
    : caption_(caption ? caption : ""), everyBox_(false), process_(0), left_(count)
{
    // Started in the body, when every member is initialised, because the thread uses them at once.
    // From then on left_ belongs to that thread alone.
    thread_ = std::thread([this] { Watch(); });
}

MessageBoxWatcher::MessageBoxWatcher() : everyBox_(true), process_(GetCurrentProcessId()), left_(0)
{
    thread_ = std::thread([this] { Watch(); });
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    // Only the watcher for every box is told to stop. A counted one ends after its last box or its
    // idle limit, so destroying it early can take up to about ten seconds.
    if (everyBox_)
        stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

std::string MessageBoxWatcher::Text()
{
    // A counted watcher ends by itself, so joining it gives the full list. One for every box ends
    // only in the destructor; joining it here would hang, so its texts so far are returned.
    if (!everyBox_ && thread_.joinable())
        thread_.join();
    std::string texts;
    for (const SeenBox& box : Seen())
        texts += box.text + "\n";
    return texts;
}

std::vector<SeenBox> MessageBoxWatcher::Seen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void MessageBoxWatcher::Watch()
{
    const char* caption = everyBox_ ? nullptr : caption_.c_str();
    HWND last = nullptr;
    DWORD idle = 0;
    while (everyBox_ ? !stop_ : (left_ > 0 && idle < GIVE_UP_MS)) {
        HWND box = FindShownWindow(DIALOG_CLASS, caption, process_);
        // A box that outlasted the wait after its OK may still be found, and comparing it with the
        // last one keeps it from being noted twice. Only these pauses count towards giving up, and
        // each answered box starts the count again.
        if (!box || box == last) {
            Sleep(POLL_MS);
            idle += POLL_MS;
            continue;
        }
        // Noted before it is pressed: the code under test goes on as soon as
        // the box is gone, and may ask what was seen at once.
        SeenBox seen{TextOf(box), ControlText(box, BOX_TEXT_ID)};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(seen);
        }
        PressOkAndWait(box);
        last = box;
        idle = 0;
        if (!everyBox_)
            --left_;
    }
}
