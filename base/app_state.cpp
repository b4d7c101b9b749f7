/*
 * Defines the shared state record, zeroed before the program's code runs.
 */
#include "base/app_state.h"

AppStateRecord AppState;
