// Looking at a shown dialog as a person would, for what is cut or covered:
// a control outside its dialog or page, two controls on top of each other
// (a group box around others aside), a text larger than its control, a
// choice of a drop-down list wider than the list.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct Findings {
    std::vector<std::string> faults;  // one line each
    int dialogs = 0;                  // dialogs and pages looked at
    int controls = 0;
};

// The shown controls of a dialog, or of a sheet without its pages.
void InspectDialog(HWND dialog, const std::string& where, Findings* found);
// The sheet with its current page: the page inside the sheet and the room
// its tab control gives pages, then the sheet's controls and the page's.
void InspectSheet(HWND sheet, const std::string& pageName, Findings* found);
// The display's resolution as this process has it, in dots per inch.
int DisplayDpi();
// A shown dialog of this program with this caption, once it shows; null
// when none came in time.
HWND WaitForShown(const char* caption);

// The options sheet, each of its pages in turn. A file of its own: the
// options' tables and the editor's interface are declared by headers that
// cannot meet in one file.
void InspectOptions(Findings* found);
