#include "companion/companion_bridge.h"
#include <cstring>
#include "base/program.h"
#include "base/proc_address.h"
#include "base/program_folder.h"
#include "base/messages.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/reminder_schedule.h"
#include "companion/companion_api.h"
#include "companion/repeating_bridge.h"
#include "settings/display_fonts.h"
#include "settings/display_scale.h"
#include "settings/settings.h"

int32_t ChangeFlags[CHANGE_FLAG_COUNT];
int CompanionCallActive;

static HMODULE CompanionLibrary;
// A call made from within another call's dialog (the tray menu still
// reaches the disabled window) loads the library again; it is freed as
// often as it was loaded.
static int CompanionLoads;


bool CompanionLibraryPath(char* path, size_t size)
{
    return PathBesideModule(nullptr, "DAYMARK.DLL", path, size);
}

FARPROC CompanionEntry(HWND owner, const char* name)
{
    if (!name) {
        if (CompanionLoads > 0) {
            FreeLibrary(CompanionLibrary);
            if (--CompanionLoads == 0)
                CompanionLibrary = nullptr;
        }
        return nullptr;
    }
    // By full path: a file of that name in the current folder must not run
    // as part of the program.
    char path[MAX_PATH + 16];
    HMODULE library = CompanionLibraryPath(path, sizeof path) ? LoadLibraryA(path) : nullptr;
    if (!library) {
        MessageBoxA(owner, "Error loading DAYMARK.DLL", "Daymark", MB_ICONERROR);
        return nullptr;
    }
    CompanionLibrary = library;
    ++CompanionLoads;
    FARPROC entry = GetProcAddress(library, name);
    if (!entry) {
        MessageBoxA(owner, "Error accessing DAYMARK.DLL", "Daymark", MB_ICONERROR);
        CompanionEntry(owner, nullptr);
    }
    return entry;
}

// An entry point that a library of an earlier version may lack: looked up
// in the library already loaded, and no failure to tell of.
static FARPROC OptionalCompanionEntry(const char* name)
{
    return CompanionLibrary ? GetProcAddress(CompanionLibrary, name) : nullptr;
}

static void BeginCompanionCall()
{
    ++CompanionCallActive;
}

static void EndCompanionCall(HWND owner)
{
    CompanionEntry(owner, nullptr);
    --CompanionCallActive;
}

bool RunEventEditor(HWND owner, int day)
{
    auto edit = ProcAs<DMEditEventsFunction>(CompanionEntry(owner, "DMEditEvents"));
    if (!edit)
        return false;
    // A library of an earlier version edits one-off and yearly events only
    // and never sees the repeating ones.
    auto editEx = ProcAs<DMEditEventsExFunction>(OptionalCompanionEntry("DMEditEventsEx"));
    EditDate date = {DisplayedDate.year + 1900, DisplayedDate.month, KeepPastEvents ? EDIT_KEEPS_PAST_EVENTS : 0, day};
    const uint32_t changesBefore = EventChangeCount;
    BeginCompanionCall();
    if (editEx) {
        RepeatingListCollection repeating;
        OpenRepeatingCollection(&repeating, &RepeatingEvents,
                                static_cast<int32_t>(DayNumber(date.year, date.month + 1, date.day)));
        editEx(owner, &Events->collection, &repeating.collection, &date, &AppState);
    } else {
        edit(owner, &Events->collection, &date, &AppState);
    }
    EndCompanionCall(owner);
    return EventChangeCount != changesBefore;
}

void RunAboutBox(HWND owner)
{
    auto about = ProcAs<DMShowAboutBoxFunction>(CompanionEntry(owner, "DMShowAboutBox"));
    if (!about)
        return;
    BeginCompanionCall();
    about(owner, Ctl3dActive);
    EndCompanionCall(owner);
}

// The settings beyond the general table, as this program knows them.
static MoreSettings CurrentMoreSettings()
{
    MoreSettings more = {};
    more.size = sizeof more;
    more.remindBefore = RemindBefore;
    more.weekStart = WeekStart;
    more.useRegional = UseRegional;
    more.keepPastEvents = KeepPastEvents;
    return more;
}

// No change flag tells of these; they are compared here.
static void TakeMoreSettings(const MoreSettings& more)
{
    const int32_t remindBefore = ClampRemindBefore(more.remindBefore);
    const int32_t weekStart = ClampWeekStart(more.weekStart);
    const int32_t useRegional = ClampUseRegional(more.useRegional);
    const int32_t keepPastEvents = more.keepPastEvents != 0 ? 1 : 0;
    if (remindBefore != RemindBefore || weekStart != WeekStart || useRegional != UseRegional ||
        keepPastEvents != KeepPastEvents)
        AppState.dirty = 1;
    RemindBefore = remindBefore;
    WeekStart = weekStart;
    UseRegional = useRegional;
    KeepPastEvents = keepPastEvents;
}

// The newest entry point the library has: DMConfigureMore, then
// DMConfigureEx (the lead time alone), then DMConfigure.
static void CallConfigure(HWND owner, DMConfigureFunction configure, int32_t* general, MoreSettings* more)
{
    auto configureMore = ProcAs<DMConfigureMoreFunction>(OptionalCompanionEntry("DMConfigureMore"));
    auto configureEx = ProcAs<DMConfigureExFunction>(OptionalCompanionEntry("DMConfigureEx"));
    LOGFONTA* fonts = reinterpret_cast<LOGFONTA*>(FontTable);
    HFONT* created = reinterpret_cast<HFONT*>(CreatedFonts);
    if (configureMore)
        configureMore(owner, general, ChangeFlags, ColorTable, CustomColors, fonts, created, &SoundTable[0][0],
                      BitmapPath, more);
    else if (configureEx)
        configureEx(owner, general, ChangeFlags, ColorTable, CustomColors, fonts, created, &SoundTable[0][0],
                    BitmapPath, &more->remindBefore);
    else
        configure(owner, general, ChangeFlags, ColorTable, CustomColors, fonts, created, &SoundTable[0][0],
                  BitmapPath);
}

bool RunOptionsDialog(HWND owner)
{
    int32_t general[GENERAL_SETTING_COUNT];
    std::memcpy(general, &GeneralSettings, sizeof general);

    auto configure = ProcAs<DMConfigureFunction>(CompanionEntry(owner, "DMConfigure"));
    if (!configure)
        return false;
    MoreSettings more = CurrentMoreSettings();
    BeginCompanionCall();
    CallConfigure(owner, configure, general, &more);
    EndCompanionCall(owner);

    std::memcpy(&GeneralSettings, general, sizeof general);
    TakeMoreSettings(more);
    // The library makes the fonts it changed at their stored size; on a
    // larger display they are made again at the display's size.
    if (DisplayDpi() > STANDARD_DPI)
        CreateDisplayFonts();
    for (int32_t flag : ChangeFlags) {
        if (flag) {
            AppState.dirty = 1;
            break;
        }
    }
    return true;
}
