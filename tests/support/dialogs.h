// Driving dialogs as a person would: a helper thread finds the dialog and
// sends it the messages that typing and clicking send, while the test's own
// thread sits in the modal call that shows it.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>
#include "tests/support/windows.h"

// Runs `modal` on this thread and `script` on a helper thread. The script
// answers "" when it ran to its end, or where it stopped; whatever dialog it
// leaves open is cancelled, at once when it stopped, so that no failure can
// hang the test. Hands back the script's answer.
std::string RunBeside(const std::function<std::string()>& script, const std::function<void()>& modal);

// A shown dialog (class "#32770") of this program with this caption; null
// when none came in time.
HWND WaitForDialog(const char* caption, DWORD milliseconds = PATIENCE_MS);
// A shown dialog owned by `owner`; null when none came in time.
HWND WaitForOwnedDialog(HWND owner);
// The control with the focus in the thread of `window`, and waiting for the
// focus to reach `control`.
HWND FocusOf(HWND window);
bool WaitForFocus(HWND control);

// Lists.
std::string ListLine(HWND list, int index);
int ListCount(HWND list);
void Select(HWND dialog, int listId, int index);  // selects as a click does, with its notice

// Fields, buttons, check boxes and combo boxes.
void Type(HWND field, const char* text);                     // replaces the whole text
void TypeLimited(HWND field, const char* text);              // as typed: the field's limit applies
void SetText(HWND dialog, int control, const char* text);    // Type into a control of the dialog
void Click(HWND dialog, int id);                             // waits for the click to be handled
void ClickLater(HWND dialog, int id);                        // for a click that opens or closes a dialog
void PostClick(HWND dialog, int id);                         // the click's notice only, posted: the focus stays
void SetCheck(HWND dialog, int id, bool checked);            // with the notice a click sends
void ChooseItem(HWND dialog, int comboId, int index);        // with the notice a choice sends

// Controls of the system's common dialogs, by their ids in its templates.
constexpr int COLOR_RED_EDIT = 706;  // the colour dialog's fields of the mixed colour
constexpr int COLOR_GREEN_EDIT = 707;
constexpr int COLOR_BLUE_EDIT = 708;
constexpr int COLOR_ADD_CUSTOM = 712;  // its "Add to Custom Colors"
constexpr int FONT_FACE_BOX = 0x470;  // the font dialog's face and size boxes
constexpr int FONT_SIZE_BOX = 0x472;
constexpr int FILE_NAME_COMBO = 0x47C;  // a file dialog's name field: the combo box of the Explorer look (cmb13)
constexpr int FILE_NAME_EDIT = 0x480;   // or the edit field of the older one (edt1)

// Types a path into a file dialog's name field and presses OK; whether the
// dialog closed in time.
bool ChooseFile(HWND fileDialog, const std::string& path, DWORD milliseconds = PATIENCE_MS);

// Property sheets: shows a page by its index and hands back its window;
// presses one of the sheet's buttons (PSBTN_OK, PSBTN_CANCEL, ...).
HWND ShowPage(HWND sheet, int page);
void PressSheetButton(HWND sheet, int button);

// Keys as the keyboard gives them, to whichever window has the focus: from
// the system's input queue, so a dialog whose focus was lost gets them as a
// person's keys would arrive. Keys are virtual-key codes; modifiers are
// pressed around the key.
void PressKeys(std::initializer_list<UINT> keys);
void TypeKeys(const char* text);  // letters, digits and blanks
