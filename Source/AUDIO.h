// The Audio page and the sound device list.
#pragma once

#include <windows.h>

#define MAX_SOUND_DEVICES 16

extern char sound_device_names[MAX_SOUND_DEVICES][128];
extern int sound_device_count;

void enumerate_sound_devices(void);
HWND create_audio_page(HWND parent);
void fill_audio_page(void);
