/* Control and string ids of the event editor and the about box (100-199).
   Read by the resource compiler too, so plain macros. */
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

#endif
