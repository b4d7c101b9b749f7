// Playing the sounds of the SoundTable, through a seam that tests replace.
#pragma once

// Plays a file as sndPlaySoundA does; returns non-zero when it played.
using SoundFunction = int (*)(const char* file, unsigned flags);
extern SoundFunction PlaySoundFile;

constexpr unsigned SOUND_FLAGS = 0x13;  // SND_ASYNC | SND_NODEFAULT | SND_NOSTOP

// Plays slot k when UseSound is set and the slot names a file.
void PlaySoundSlot(int slot);
