/*
 * Gives the optional beep first, since MessageBoxA holds the caller.
 */
#include "app/stop_box.h"
#include "base/messages.h"

void ShowStopBox(HWND owner, const char* text, bool beep)
{
    if (beep)
        MessageBeep(MB_ICONHAND);
    MessageBoxA(owner, text, APP_CAPTION, MB_ICONHAND | MB_OK);
}
