#include "view/window_paint.h"

void DrawMaskedBitmap(HDC dc, HBITMAP bitmap, HBITMAP mask, int x, int y)
{
    if (!dc || !bitmap)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ original = SelectObject(memory, bitmap);
    if (!original) {  // selected into another context, or not a bitmap
        DeleteDC(memory);
        return;
    }
    SetMapMode(memory, GetMapMode(dc));

    BITMAP info;
    if (GetObjectA(bitmap, sizeof info, &info) == 0) {
        SelectObject(memory, original);
        DeleteDC(memory);
        return;
    }
    POINT size = {info.bmWidth, info.bmHeight};
    DPtoLP(dc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(memory, &origin, 1);

    if (mask && SelectObject(memory, mask)) {
        // Black out where the mask is white, then OR the bitmap in there;
        // the bitmap is black wherever the mask is.
        BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCPAINT);
        BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCINVERT);
        SelectObject(memory, bitmap);
        BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCPAINT);
    } else {
        BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    }
    SelectObject(memory, original);
    DeleteDC(memory);
}
