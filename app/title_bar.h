// Hiding and showing the caption and menu bar, dragging the window by its
// background while they are hidden, and the Win32s menu line.
#pragma once
#include <windows.h>

void SetTitleShown(HWND window, bool shown);

LRESULT OnLeftButtonDown(HWND window);
LRESULT OnMouseMove(HWND window);
LRESULT OnLeftButtonUp(HWND window);
LRESULT OnLeftButtonDoubleClick(HWND window);

// Covers the line under the menu bar in the menu colour (Win32s only).
void PaintMenuLine(HWND window);

extern int Dragging;
extern POINT DragAnchor;
