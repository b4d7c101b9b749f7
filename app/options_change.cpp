/*
 * Runs the options dialog and applies its changes at once, except the tray update and the layout's
 * new window, which are posted for later.
 */
#include "app/options_change.h"
#include "app/calendar_refresh.h"
#include "app/last_save.h"
#include "app/title_bar.h"
#include "base/messages.h"
#include "companion/companion_api.h"
#include "companion/companion_bridge.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"

// Releases and reloads the bitmap as the options left it.
static void ApplyBitmapChange(HWND window, bool wasOn)
{
    bool isOn = GeneralSettings.UseBitmap != 0;
    if (isOn && wasOn && !ChangeFlags[CHANGE_RELOAD_BITMAP])
        return;
    if (wasOn)
        ReleaseBackgroundBitmap();
    // A failed load turns the option off again.
    if (isOn && !LoadBackgroundBitmap(window, BitmapPath))
        GeneralSettings.UseBitmap = 0;
}

void ShowOptions(HWND window)
{
    // Read before the dialog can change it: the old value tells whether there is a bitmap to
    // release.
    const bool bitmapWasOn = GeneralSettings.UseBitmap != 0;
    if (RunOptionsDialog(window)) {
        ApplyBitmapChange(window, bitmapWasOn);
        if (ChangeFlags[GS_USE_TRAY])
            PostMessageA(window, MSG_UPDATE_TRAY, 0, 0);
        ShowCalendarChange(window, SHOW_LOOK);
        UpdateWindow(window);
        // Posted, not called: the re-creation destroys this window, which the lines below still
        // use.
        if (ChangeFlags[GS_ALT_LAYOUT])
            PostMessageA(window, MSG_RECREATE_WINDOW, 0, 0);
    }
    if (GeneralSettings.HideTitle)
        SetTitleShown(window, false);
    SaveIfDirty(window);
}
