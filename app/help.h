// The help file: its contents, and the "What's this?" topic of a control.
#pragma once
#include <windows.h>

// Opens the help file's contents (Help Topics).
void ShowHelpTopics(HWND window);
// The help file's topic of the Find dialog.
constexpr DWORD FIND_HELP_CONTEXT = 590;
// Opens the help file at the topic of a context number (F1 in a dialog).
void ShowHelpTopic(HWND window, DWORD context);
// Shows the pop-up topic of a main-window control; all day buttons share one.
void ShowControlHelp(HWND window, HWND control);
