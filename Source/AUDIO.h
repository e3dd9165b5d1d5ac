// The Audio page and the sound device list.
#pragma once

#include <windows.h>

#include "control_table.h"
#include "REGISTRY.h"

#define MAX_SOUND_DEVICES 16

// Where the page draws its 150 x 120 loudspeaker: whole, right of the
// device list and the check boxes.
#define SPEAKER_X 180
#define SPEAKER_Y 22

// The page's controls, by their rows in its control table.
enum
{
    AUDIO_DEVICE_LABEL = 3,
    AUDIO_ENABLE_SOUND = 4,
    AUDIO_DEVICE_LIST = 5,
    AUDIO_HARDWARE_ACCELERATION = 6,
    AUDIO_ENVIRONMENT_EFFECTS = 7,
};

// An on/off setting of the page, shown as a check box: its control and
// text, the setting's name and its value when it is not stored.
struct audio_check_box
{
    control_label label;
    char name[64];
    int32_t default_value;
    int32_t value;
    save_data_handle handle;
};

extern audio_check_box audio_check_boxes[];
extern const int NUM_AUDIO_CHECK_BOXES;

extern char sound_device_names[MAX_SOUND_DEVICES][128];
extern int sound_device_count;

void enumerate_sound_devices(void);
// The page window's class.
#define AUDIO_PAGE_CLASS "Audio Page"
HWND create_audio_page(HWND parent);
void fill_audio_page(void);

// The other controls labelled from the string library, with their text ids.
extern const control_label audio_page_labels[];
extern const int NUM_AUDIO_PAGE_LABELS;
