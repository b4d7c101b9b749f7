// "What's this?" in the event editor: the topic of a control from the help
// file beside the library.
#pragma once
#include <windows.h>

void ShowEditorHelp(HWND dialog, const HELPINFO* help);
