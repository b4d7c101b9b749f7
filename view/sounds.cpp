/*
 * Plays a slot's file through a replaceable function pointer; slot must be a valid SoundTable
 * index, as it is used directly.
 */
#include "view/sounds.h"
#include <windows.h>
#include <mmsystem.h>
#include "settings/settings.h"

static int PlayWithSystem(const char* file, unsigned flags)
{
    return sndPlaySoundA(file, flags);
}

SoundFunction PlaySoundFile = PlayWithSystem;

void PlaySoundSlot(int slot)
{
    if (GeneralSettings.UseSound && SoundTable[slot][0] != '\0')
        PlaySoundFile(SoundTable[slot], SOUND_FLAGS);
}
