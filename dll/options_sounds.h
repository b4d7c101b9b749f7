// Playing a sound file from the Sounds page, through a seam tests replace.
#pragma once
#include <windows.h>

// Plays a file as sndPlaySoundA does.
using OptionsSoundFunction = BOOL (WINAPI*)(LPCSTR file, UINT flags);
extern OptionsSoundFunction OptionsPlaySound;

constexpr UINT OPTIONS_PLAY_FLAGS = SND_ASYNC | SND_NODEFAULT;
