/*
 * Defines the shell's shared state, all zero or null at program start.
 */
#include "app/app_globals.h"

int32_t CountdownSeconds;
int32_t CountdownActive;

int Recreating;
HMENU SavedMenu;

int RestoredBySystem;
