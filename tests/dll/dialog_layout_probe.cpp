// Opens every dialog of the companion library at the display's resolution,
// as Wine gives it to this process, and reports what a person would find
// cut or covered. The report goes to the file named by the first argument:
// a first line with the resolution and how much was looked at, then one
// line a fault.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include "calendar/event_store.h"
#include "companion/companion_api.h"
#include "tests/dll/dialog_layout.h"
#include "tests/support/dialogs.h"

namespace {

void InspectEditor(Findings* found)
{
    EventList* list = CreateEmptyEventList();
    if (!list) {
        found->faults.push_back("no event list");
        return;
    }
    AddEvent(list, "03/04/1996 Dentist at ten, then the long walk home along the river");
    AddEvent(list, "03/04/0000 Birthday");
    AppStateRecord state = {};
    // A past day, so that the note about its one-off events shows too.
    const EditDate date = {1996, 2, 0, 4};
    std::string stopped = RunBeside(
        [&] {
            HWND dialog = WaitForShown("Events of Monday, 4 March 1996");
            if (!dialog)
                return std::string("no event editor");
            InspectDialog(dialog, "event editor", found);
            Click(dialog, IDCANCEL);
            return std::string();
        },
        [&] { DMEditEvents(nullptr, &list->collection, &date, &state); });
    if (!stopped.empty())
        found->faults.push_back(stopped);
    DestroyEventList(list);
}

// The about box shows its owner's icon, at the size icons have at this
// resolution; an owner with one lets it take that room.
HWND OwnerWithAnIcon()
{
    WNDCLASSA kind = {};
    kind.lpfnWndProc = DefWindowProcA;
    kind.hInstance = GetModuleHandleA(nullptr);
    kind.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    kind.lpszClassName = "LayoutProbeOwner";
    RegisterClassA(&kind);
    return CreateWindowA(kind.lpszClassName, "Layout probe", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                         nullptr, kind.hInstance, nullptr);
}

void InspectAboutBox(Findings* found)
{
    HWND owner = OwnerWithAnIcon();
    if (!owner)
        found->faults.push_back("no owner for the about box");
    std::string stopped = RunBeside(
        [&] {
            HWND box = WaitForShown("About Daymark");
            if (!box)
                return std::string("no about box");
            InspectDialog(box, "about box", found);
            Click(box, IDOK);
            return std::string();
        },
        [&] { DMShowAboutBox(owner, FALSE); });
    if (!stopped.empty())
        found->faults.push_back(stopped);
    if (owner)
        DestroyWindow(owner);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    InitCommonControls();
    Findings found;
    InspectEditor(&found);
    InspectAboutBox(&found);
    InspectOptions(&found);
    FILE* report = std::fopen(argv[1], "wb");
    if (!report)
        return 3;
    std::fprintf(report, "%d dpi, %d dialogs, %d controls\n", DisplayDpi(), found.dialogs, found.controls);
    for (const std::string& fault : found.faults)
        std::fprintf(report, "%s\n", fault.c_str());
    std::fclose(report);
    return 0;
}
