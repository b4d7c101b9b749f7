#include "app/message_loop.h"
#include "app/app_globals.h"
#include "app/ctl3d.h"
#include "app/main_window.h"
#include "app/reminder_window.h"
#include "app/stop_box.h"
#include "base/messages.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"

static int RecreationDue;

void NoteRecreationRequest()
{
    RecreationDue = 1;
}

bool RecreationWaiting()
{
    MSG queued;
    return RecreationDue || PeekMessageA(&queued, nullptr, MSG_RECREATE_WINDOW, MSG_RECREATE_WINDOW, PM_NOREMOVE);
}

// A Close or Exit that came while the re-creation waited is meant for the
// new window, so it is posted to that one.
static void RecreateMainWindow()
{
    RecreationDue = 0;
    if (!MainWindow())
        return;  // the final destruction came first
    if (!CreateMainWindow(SW_RESTORE)) {
        ShowStopBox(nullptr, "Daymark could not create its window.", true);
        PostQuitMessage(0);
        return;
    }
    if (PendingCommand && !CompanionCallActive) {
        PostMessageA(MainWindow(), WM_COMMAND, PendingCommand, 0);
        PendingCommand = 0;
    }
}

// The loop takes four messages itself: the window is not a dialog, so these
// stand in for the dialog manager's keyboard handling.
bool TakeLoopMessage(const MSG& message)
{
    switch (message.message) {
    case MSG_RECREATE_WINDOW:
        RecreateMainWindow();
        return true;
    case MSG_CTL3D_SUBCLASS:
        if (Ctl3dActive)
            Ctl3dSubclassWindow(MainWindow());
        return true;
    case WM_KEYDOWN:
        if (message.wParam == VK_RETURN) {
            PostMessageA(MainWindow(), WM_COMMAND, IDC_CLOSE, 0);
            return true;
        }
        if (message.wParam == VK_TAB) {
            PostMessageA(MainWindow(), WM_CHAR, 9, 0);
            return true;
        }
        return false;
    }
    return false;
}

void HandleLoopMessage(const MSG& message)
{
    // IsDialogMessageA only reads the message, whatever its old signature says.
    if (TakeReminderMessage(const_cast<MSG*>(&message)))
        return;
    if (!TakeLoopMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (RecreationDue)
        RecreateMainWindow();
}

int RunMessageLoop()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 0;
        HandleLoopMessage(message);
    }
    return static_cast<int>(message.wParam);
}
