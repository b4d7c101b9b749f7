/* Control and string ids of the event editor and the about box (100-199,
   and 400-499 for the Repeat controls). Read by the resource compiler too,
   so plain macros. */
#ifndef DAYMARK_EDITOR_IDS_H
#define DAYMARK_EDITOR_IDS_H

/* The event editor. */
#define IDC_EVENT_ITEMS   101   /* list of the day's events */
#define IDC_EVENT_TEXT    102   /* text of a new or the selected event */
#define IDC_EVENT_YEARLY  103   /* "Every year" check box */
#define IDC_EVENT_ADD     104
#define IDC_EVENT_CHANGE  105
#define IDC_EVENT_DELETE  106
#define IDC_EVENT_LABEL   107
#define IDC_EVENT_PAST_NOTE 108 /* shown on a past day: its one-off events go at the next start */
#define IDC_EVENT_SKIP    109   /* "Skip this day" of a repeating event */

/* The Repeat controls of the event editor. */
#define IDC_REPEAT_KIND      401   /* Never, Daily, Weekly, Monthly, Yearly */
#define IDC_REPEAT_EVERY     402   /* every N days, weeks, ... */
#define IDC_REPEAT_UNIT      403   /* "weeks" after it */
#define IDC_REPEAT_MONTHLY   404   /* the monthly ways of the opened day */
#define IDC_REPEAT_ENDS_NEVER 405
#define IDC_REPEAT_ENDS_ON   406
#define IDC_REPEAT_ENDS_AFTER 407
#define IDC_REPEAT_UNTIL     408   /* the end date */
#define IDC_REPEAT_COUNT     409   /* the number of times */
#define IDC_REPEAT_KEPT_NOTE 410   /* shown for a rule the choices cannot show */
#define IDC_REPEAT_DAY_BASE  420   /* the weekday check boxes, Sunday ... Saturday: 420-426 */

/* The about box. */
#define IDC_ABOUT_NAME    120
#define IDC_ABOUT_VERSION 121
#define IDC_ABOUT_TEXT    122
#define IDC_ABOUT_COPY    123
#define IDC_ABOUT_ICON    124   /* the program's own icon */

/* Strings of the event editor. */
#define IDS_EVENTS_OF     150   /* start of the caption, before the date in words */
#define IDS_EVERY_YEAR    151   /* marks a yearly event in the list */
#define IDS_TEXT_MISSING  152
#define IDS_BAD_DATE      153
#define IDS_NO_MEMORY     154
#define IDS_CAPTION       155
#define IDS_VERSION       156   /* major and minor number of the version resource */
#define IDS_VERSION_PART  157   /* a further part of it, shown when not 0 */
#define IDS_DISCARD_CHANGES 158 /* asked before changes are dropped */
#define IDS_WEEKDAY_BASE  160   /* Sunday ... Saturday: 160-166 */
#define IDS_MONTH_BASE    170   /* January ... December: 170-181 */

/* Strings of the Repeat controls. */
#define IDS_REPEATS          430   /* marks a repeating event in the list */
#define IDS_REPEATS_SKIPPED  431   /* ... one whose occurrence on this day is skipped */
#define IDS_CHANGE           432   /* the Change button, for a one-off or yearly event */
#define IDS_CHANGE_SERIES    433   /* ... for a repeating event */
#define IDS_DELETE           434
#define IDS_DELETE_SERIES    435
#define IDS_BAD_INTERVAL     436
#define IDS_NO_WEEKDAY       437
#define IDS_BAD_COUNT        438
#define IDS_BAD_UNTIL        439
#define IDS_END_BEFORE_START 440
#define IDS_SKIP_FULL        441
#define IDS_SERIES_REFUSED   442
#define IDS_ON_DAY           443   /* "On day %d" */
#define IDS_ON_WEEKDAY       444   /* "On the %s %s": ordinal, weekday */
#define IDS_ON_LAST_WEEKDAY  445   /* "On the last %s" */
#define IDS_ON_LAST_DAY      446
#define IDS_REPEAT_KIND_BASE 450   /* Never, Daily, Weekly, Monthly, Yearly: 450-454 */
#define IDS_UNIT_BASE        455   /* day, days, week, weeks, ...: 455-462 */
#define IDS_ORDINAL_BASE     465   /* first ... fifth: 465-469 */

/* Help contexts of "What's this?" in the editor. */
#define HELP_EDITOR_ITEMS    701
#define HELP_EDITOR_TEXT     702
#define HELP_EDITOR_YEARLY   703
#define HELP_EDITOR_REPEAT   704
#define HELP_EDITOR_EVERY    705
#define HELP_EDITOR_WEEKDAYS 706
#define HELP_EDITOR_MONTHLY  707
#define HELP_EDITOR_ENDS     708
#define HELP_EDITOR_BUTTONS  709
#define HELP_EDITOR_SKIP     710

#endif
