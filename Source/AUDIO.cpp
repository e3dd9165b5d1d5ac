// The Audio page: the sound device and three sound options. The devices
// are listed once, when the tab is inserted.
#include "AUDIO.h"

#include <mmsystem.h>
#include <dsound.h>
#include <stdio.h>

#include "control_table.h"
#include "MISC.h"
#include "texts.h"
#include "files.h"
#include "REGISTRY.h"
#include "bitmap.h"
#include "display.h"
#include "string_ids.h"

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    // The loudspeaker takes the right side whole: the device list is under
    // its label, in the column of the check boxes.
    { 3, "STATIC", "Sound Device", 10, 6, 140, 16, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 4, "BUTTON", "Enable Sound", 0, 56, 120, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, NULL },
    { 5, "COMBOBOX", "", 10, 24, 165, 1000, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, NULL },
    { 6, "BUTTON", "Hardware Acceleration", 0, 83, 165, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, NULL },
    { 7, "BUTTON", "Environmental Effects", 0, 110, 175, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, NULL },
};

const control_label audio_page_labels[] =
{
    { &window_controls[AUDIO_DEVICE_LABEL], IDS_AUDIO_DEVICE },
};
const int NUM_AUDIO_PAGE_LABELS = NUM_ELEMENTS(audio_page_labels);

// Independent of one another: no box ever changes or disables another.
audio_check_box audio_check_boxes[] =
{
    { { &window_controls[AUDIO_ENABLE_SOUND], IDS_AUDIO_ENABLE_SOUND }, "Enable Sound", 1, 0, NULL },
    { { &window_controls[AUDIO_HARDWARE_ACCELERATION], IDS_AUDIO_HARDWARE_ACCELERATION },
      "Enable Audio HW Acceleration", 0, 0, NULL },
    { { &window_controls[AUDIO_ENVIRONMENT_EFFECTS], IDS_AUDIO_ENVIRONMENT_EFFECTS },
      "Enable Envsound Effects", 0, 0, NULL },
};
const int NUM_AUDIO_CHECK_BOXES = NUM_ELEMENTS(audio_check_boxes);

char sound_device_names[MAX_SOUND_DEVICES][128];
int sound_device_count = 0;

static save_data_handle sdh_audio_adapter = NULL;

static bool audio_class_registered = false;

static HWND control(int index)
{
    return window_controls[index].hwnd;
}

static BOOL CALLBACK record_sound_device(GUID *, const char *description, const char *, void *)
{
    // Later devices are passed over, but the enumeration runs to its end.
    if (sound_device_count < MAX_SOUND_DEVICES)
    {
        snprintf(sound_device_names[sound_device_count], sizeof sound_device_names[0], "%s",
                 description ? description : "");
        sound_device_count++;
    }
    return TRUE;
}

typedef HRESULT (WINAPI *sound_enumerate_function)(LPDSENUMCALLBACKA, void *);

void enumerate_sound_devices(void)
{
    sound_device_count = 0;
    // From the system folder by full path, never a planted dsound.dll.
    sound_enumerate_function sound_enumerate =
        (sound_enumerate_function) get_system_function("dsound.dll", "DirectSoundEnumerateA");
    if (sound_enumerate)
        sound_enumerate(record_sound_device, NULL);
}

static int check_box_control(const audio_check_box *box)
{
    return box->label.control->enum_value;
}

// A click on a check box: its new state is stored and saved at once.
static void store_check_box(audio_check_box *box)
{
    ASSERT (box->handle);
    box->value = SendMessageA(control(check_box_control(box)), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    set_save_data(box->handle, &box->value);
    save_settings();
}

static LRESULT CALLBACK audio_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_PAINT:
        return paint_page_picture(window, speaker_bitmap, SPEAKER_X, SPEAKER_Y);

    case WM_COMMAND:
    {
        int id = LOWORD(wparam);
        int notification = HIWORD(wparam);
        // Without a device the list holds only its greyed hint.
        if (notification == CBN_SELCHANGE && id == AUDIO_DEVICE_LIST && sound_device_count > 0)
        {
            ASSERT (sdh_audio_adapter);
            char text[128];
            text[0] = '\0';
            // A list without a selection is no choice, and the stored device
            // that is not there now is what is stored already.
            if (SendMessageA(control(AUDIO_DEVICE_LIST), CB_GETCURSEL, 0, 0) == CB_ERR
                || unavailable_entry_selected(control(AUDIO_DEVICE_LIST)))
                return 0;
            remove_unavailable_entry(control(AUDIO_DEVICE_LIST));
            LRESULT selection = SendMessageA(control(AUDIO_DEVICE_LIST), CB_GETCURSEL, 0, 0);
            if (SendMessageA(control(AUDIO_DEVICE_LIST), CB_GETLBTEXTLEN, selection, 0) < (LRESULT) sizeof text)
                SendMessageA(control(AUDIO_DEVICE_LIST), CB_GETLBTEXT, selection, (LPARAM) text);
            set_save_data(sdh_audio_adapter, text);
            save_settings();
        }
        else if (notification == BN_CLICKED)
        {
            for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
                if (id == check_box_control(&audio_check_boxes[i]))
                    store_check_box(&audio_check_boxes[i]);
        }
        return 0;
    }
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND create_audio_page(HWND parent)
{
    HWND page = CREATE_PAGE_WINDOW(parent, AUDIO_PAGE_CLASS, audio_page_proc, &audio_class_registered, "audio", window_controls);
    // Tab follows the order of the windows: the device list, the top row,
    // comes first, although its id stays after "Enable Sound".
    SetWindowPos(control(AUDIO_DEVICE_LIST), control(AUDIO_DEVICE_LABEL), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return page;
}

void fill_audio_page(void)
{
    HWND list = control(AUDIO_DEVICE_LIST);
    for (int i = 0; i < sound_device_count; i++)
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) sound_device_names[i]);
    SendMessageA(list, CB_SETCURSEL, 0, 0);

    ASSERT (current_language_string_dll_instance);
    if (sound_device_count == 0)
    {
        // Nothing to choose: the list says so, greyed, and no device is
        // stored (a stored one stays for the day its card is back).
        char hint[128];
        load_language_string(IDS_AUDIO_NO_DEVICE, hint, sizeof hint);
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) hint);
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        EnableWindow(list, FALSE);
    }
    set_control_labels(audio_page_labels, NUM_AUDIO_PAGE_LABELS);
    for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
        set_control_labels(&audio_check_boxes[i].label, 1);

    // The default device is the first one ("" without one).
    char default_device[128];
    default_device[0] = '\0';
    if (sound_device_count > 0)
        snprintf(default_device, sizeof default_device, "%s", sound_device_names[0]);
    char stored_device[512];
    sdh_audio_adapter = get_save_data(stored_device, "Audio Adapter", REG_SZ, sizeof stored_device, default_device);

    // A stored number other than 0 or 1 shows as checked; the store keeps it
    // until the box is clicked.
    for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
    {
        audio_check_box *box = &audio_check_boxes[i];
        int32_t stored = box->default_value;
        box->handle = get_save_data(&stored, box->name, REG_DWORD, 4, &box->default_value);
        box->value = stored ? 1 : 0;
        SendMessageA(control(check_box_control(box)), BM_SETCHECK, box->value ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    if (sdh_audio_adapter && sound_device_count > 0)
    {
        // A device that is gone (a card replaced, a headset unplugged) is
        // shown as it is stored, marked, as the Display page shows a mode;
        // the stored name stays until the player picks another.
        LRESULT found = SendMessageA(list, CB_FINDSTRINGEXACT, 0, (LPARAM) stored_device);
        if (found != CB_ERR)
            SendMessageA(list, CB_SETCURSEL, found, 0);
        else
            add_unavailable_entry(list, stored_device);
    }

    if (!sdh_audio_adapter && sound_device_count > 0)
        sdh_audio_adapter = add_save_data("Audio Adapter", REG_SZ, default_device);
    for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
    {
        audio_check_box *box = &audio_check_boxes[i];
        if (!box->handle)
            box->handle = add_save_data(box->name, REG_DWORD, &box->value);
    }
}
