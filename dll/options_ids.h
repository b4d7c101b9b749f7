/* Resource and control ids of the options dialog. Read by the resource
   compiler too, so plain macros; the library's own ids run from 200 to 399. */
#ifndef DAYMARK_OPTIONS_IDS_H
#define DAYMARK_OPTIONS_IDS_H

/* General page. */
#define IDC_OPT_USE_TRAY        201
#define IDC_OPT_HIDE_TITLE      202
#define IDC_OPT_USE_SOUND       203
#define IDC_OPT_MIN_ON_CLOSE    204
#define IDC_OPT_ALT_LAYOUT      205
#define IDC_OPT_LOOK_AHEAD      206
#define IDC_OPT_DROP_SHADOW     207
#define IDC_OPT_EVENT_LINES     208
#define IDC_OPT_BULLET_CHAR     209
#define IDC_OPT_POPUP_AT_12     210
#define IDC_OPT_REMIND_BEFORE   211
#define IDC_OPT_REMIND_LABEL    212
#define IDC_OPT_REMIND_UNIT     213
#define IDC_OPT_WEEK_START      214
#define IDC_OPT_WEEK_START_LABEL 215
#define IDC_OPT_USE_REGIONAL    216
#define IDC_OPT_CALENDAR_GROUP  217
#define IDC_OPT_KEEP_PAST       218

/* Colours page: one button and one swatch per colour slot, slot added. */
#define IDC_OPT_COLOR_BASE      220
#define IDC_OPT_SWATCH_BASE     240

/* Fonts page: one button and one description per font slot, slot added. */
#define IDC_OPT_FONT_BASE       260
#define IDC_OPT_FONT_TEXT_BASE  264

/* Sounds page: a file name and three buttons per sound slot, slot added. */
#define IDC_OPT_SOUND_BASE      270
#define IDC_OPT_SOUND_BROWSE    280
#define IDC_OPT_SOUND_PLAY      290
#define IDC_OPT_SOUND_CLEAR     300

/* Background page. */
#define IDC_OPT_USE_BITMAP      310
#define IDC_OPT_BITMAP_PATH     311
#define IDC_OPT_BITMAP_BROWSE   312
#define IDC_OPT_TILE            313
#define IDC_OPT_STRETCH         314
#define IDC_OPT_BITMAP_STATUS   315   /* why the named file cannot be drawn */

/* Texts. */
#define IDS_OPT_SHEET_CAPTION   330
#define IDS_OPT_MESSAGE_CAPTION 331
#define IDS_OPT_NUMBER_RANGE    332
#define IDS_OPT_LOOK_AHEAD      333
#define IDS_OPT_DROP_SHADOW     334
#define IDS_OPT_EVENT_LINES     335
#define IDS_OPT_BULLET_NEEDED   336
#define IDS_OPT_PATH_TOO_LONG   337
#define IDS_OPT_SOUND_FILTER    338
#define IDS_OPT_BITMAP_FILTER   339
#define IDS_OPT_POPUP_NEVER     340
#define IDS_OPT_POPUP_EVENTS    341
#define IDS_OPT_POPUP_ALWAYS    342
#define IDS_OPT_FONT_TEXT       343
#define IDS_OPT_FONT_BOLD       344
#define IDS_OPT_FONT_ITALIC     345
#define IDS_OPT_BITMAP_NOT_OPENED  346
#define IDS_OPT_BITMAP_NOT_BMP     347
#define IDS_OPT_BITMAP_DAMAGED     348
#define IDS_OPT_BITMAP_UNSUPPORTED 349
#define IDS_OPT_BITMAP_TOO_LARGE   350
#define IDS_OPT_REMIND_BEFORE      351
#define IDS_OPT_WEEK_SUNDAY        352
#define IDS_OPT_WEEK_MONDAY        353
#define IDS_OPT_WEEK_REGIONAL      354

#endif
