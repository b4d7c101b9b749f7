/* Control, menu and resource ids of the main window. Read by the resource
   compiler too, so plain macros. */
#ifndef DAYMARK_RESOURCE_H
#define DAYMARK_RESOURCE_H

/* Controls of both layouts. */
#define IDC_CLOSE        1
#define IDC_NEXT_MONTH   154
#define IDC_PREV_MONTH   155
#define IDC_EVENT_LIST   156
#define IDC_GRID_FRAME   157
#define IDC_HOME         158
#define IDC_DAY_BASE     1000   /* day buttons are IDC_DAY_BASE + 1 ... + 37 */
#define DAY_BUTTON_COUNT 37

/* Menu items. */
#define IDM_WHATS_THIS   101
#define IDM_TRAY_RESTORE 102
#define IDM_TRAY_ABOUT   103
#define IDM_TRAY_EXIT    104
#define IDM_ABOUT        141
#define IDM_HELP_TOPICS  142
#define IDM_EXIT         143
#define IDM_OPTIONS      144
#define IDM_IMPORT_CALENDAR 145
#define IDM_EXPORT_CALENDAR 146
#define IDM_FIND         147

/* The menu bar of both templates. */
#define IDR_MAIN_MENU    140

/* The box of the last save of a run, when that save failed. */
#define IDD_LAST_SAVE        300
#define IDC_LAST_SAVE_TEXT   301
#define IDC_RETRY_SAVE       302
#define IDC_SAVE_ELSEWHERE   303
#define IDC_QUIT_UNSAVED     304

/* The reminder of timed events. */
#define IDD_REMINDER         310
#define IDC_REMINDER_LIST    311
#define IDC_REMIND_AGAIN     312

/* Find an event, and the texts of its status line. */
#define IDD_FIND             320
#define IDC_FIND_TEXT        321
#define IDC_FIND_LIST        322
#define IDC_FIND_STATUS      323
#define IDS_FIND_NONE        330
#define IDS_FIND_ONE         331
#define IDS_FIND_COUNT       332
#define IDS_FIND_FIRST_OF    333
#define IDS_FIND_NO_MEMORY   334

/* Following calendars: the Config menu's item and its dialog. */
#define IDM_SUBSCRIPTIONS        900
#define IDD_SUBSCRIPTIONS        901
#define IDC_SUBSCRIPTION_LIST    902
#define IDC_SUBSCRIPTION_STATE   903
#define IDC_SUBSCRIPTION_REFRESH 904
#define IDC_SUBSCRIPTION_REMOVE  905
#define IDC_SUBSCRIPTION_ADDRESS 906
#define IDC_SUBSCRIPTION_ADD     907
#define IDC_SUBSCRIPTION_BROWSE  908
#define IDC_SUBSCRIPTION_HOURS   909

#endif
