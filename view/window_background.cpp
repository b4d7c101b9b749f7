/*
 * Fills the client area from the held bitmap if enabled, otherwise with a temporary solid brush;
 * it answers 1 even when nothing was drawn, so Windows counts the background as erased.
 */
#include "view/window_background.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"

LRESULT EraseMainWindowBackground(HWND window, HDC dc)
{
    RECT client;
    if (!GetClientRect(window, &client))
        return 1;
    if (GeneralSettings.UseBitmap && BackgroundBitmapHeld()) {
        PaintBackgroundBitmap(dc, &client);
        return 1;
    }
    SetBrushOrgEx(dc, 0, 0, nullptr);
    HBRUSH brush = CreateSolidBrush(ColorTable[CT_DIALOG_BACK]);
    if (brush) {
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    return 1;
}
