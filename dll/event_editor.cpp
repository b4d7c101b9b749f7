#include "dll/event_editor.h"

extern "C" void WINAPI DMEditEvents(HWND, EventCollection*, const EditDate*, AppStateRecord*)
{
}
