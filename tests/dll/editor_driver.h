// Drives the library's modal dialogs as a person would: a helper thread
// finds the dialog by its caption and sends it the messages that typing and
// clicking send, while the test's own thread sits in the modal call.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>

// Runs script on a helper thread while modal runs on this one. Whatever the
// script leaves open is cancelled, so a failing script cannot hang the test.
void RunBeside(const std::function<void()>& script, const std::function<void()>& modal);

// The dialog (class "#32770") with this caption once it is visible; null
// after a few seconds without it.
HWND WaitForDialog(const char* caption);
bool WaitUntilGone(HWND window);

std::string TextOf(HWND window);
std::string ItemText(HWND dialog, int id);
std::string ListLine(HWND list, int index);
int ListCount(HWND list);
HWND FocusOf(HWND dialog);  // the control with the focus in the dialog's thread

void Type(HWND field, const char* text);        // replaces the whole text
void TypeLimited(HWND field, const char* text);  // as typed: the field's limit applies
void Click(HWND dialog, int id);                 // waits for the click to be handled
void ClickLater(HWND dialog, int id);            // for a click that opens a box
void Select(HWND dialog, int listId, int index);
void PressKey(HWND control, UINT key);           // through the dialog's message loop

// Keys as the keyboard gives them, to whichever window has the focus: from
// the system's input queue, so a dialog whose focus was lost gets them as a
// person's keys would arrive. Keys are virtual-key codes; modifiers are
// pressed around the key.
void PressKeys(std::initializer_list<UINT> keys);
void TypeKeys(const char* text);  // letters, digits and blanks

// Waits for the message box "Daymark", returns its text and presses its OK.
std::string DismissMessageBox();

// Polls a condition for a few seconds.
bool WaitFor(const std::function<bool()>& condition);
