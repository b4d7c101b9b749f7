// The help file: its contents, and the "What's this?" topic of a control.
#pragma once
#include <windows.h>

// Opens the help file's contents (Help Topics).
void ShowHelpTopics(HWND window);
// Shows the pop-up topic of a main-window control; all day buttons share one.
void ShowControlHelp(HWND window, HWND control);
