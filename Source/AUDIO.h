// The Audio page and the sound device list.
#pragma once

#include <windows.h>

void enumerate_sound_devices(void);
HWND create_audio_page(HWND parent);
void fill_audio_page(void);
