// Input capture for the Controller Configuration window: a buffered
// DirectInput keyboard, or a polled DirectInput joystick, watched until the
// player presses something, with the prompt painted straight onto the
// screen.
#include "capture.h"

#include <dinput.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "font.h"
#include "capture_logic.h"
#include "directinput.h"
#include "string_ids.h"

#define KEYBOARD_BUFFER_EVENTS 16
#define BASELINE_READINGS 10
#define AXIS_CONFIRMATION_MS 100
#define PROMPT_TEXT_SIZE 512
// A pass that found nothing waits for a message or an input event instead
// of spinning a whole core while the player thinks: the keyboard device
// signals its events, so its time-out only paces the attempts to acquire
// the device again while the window is in the background; the joystick is
// polled, so its time-out is the longest delay of a result.
#define KEYBOARD_IDLE_WAIT_MS 100
#define JOYSTICK_IDLE_WAIT_MS 10
// Windows that paint into buffers of their own (Wine's window surfaces, a
// compositing desktop) reach the screen only after the paint that
// dispatching their WM_PAINT gave the prompt, and would cover it at once;
// so the prompt is painted once more when the pump has been idle this long
// after a WM_PAINT.
#define PROMPT_REPAINT_DELAY_MS 100
// The longest wait for a captured key's own key-down message.
#define KEY_MESSAGE_WAIT_MS 50
#define PUMP_WAIT_MS 5

RECT capture_prompt_rect = { 0, 0, 0, 0 };

// The owner of the capture that runs, for the prompt's repaints and the
// axis listing's callback.
static const capture_owner *owner = NULL;

static bool prompt_repaint_due = false;
static DWORD prompt_painted_at = 0;
// A WM_QUIT that a capture's pump took: the capture ends as cancelled and
// the quit is posted again for the loops outside.
static bool quit_taken = false;
static int quit_code = 0;
// The key just captured while it is still held: its repeats are dropped.
static int held_capture_key = -1;

static bool take_quit(const MSG *message)
{
    if (message->message != WM_QUIT)
        return false;
    quit_taken = true;
    quit_code = (int) message->wParam;
    return true;
}

static void post_quit_taken(void)
{
    if (quit_taken)
        PostQuitMessage(quit_code);
    quit_taken = false;
}

static void paint_prompt_after_paint(int which)
{
    draw_capture_prompt(owner->window, which);
    prompt_repaint_due = true;
    prompt_painted_at = GetTickCount();
}

static void repaint_prompt_when_due(int which)
{
    if (prompt_repaint_due && GetTickCount() - prompt_painted_at >= PROMPT_REPAINT_DELAY_MS)
    {
        draw_capture_prompt(owner->window, which);
        prompt_repaint_due = false;
    }
}

bool is_key_repeat(const MSG *message)
{
    return (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN)
           && (message->lParam & (1 << 30));
}

// Waits until a message arrives, the event (if any) is signalled or the
// time is over.
static void wait_for_input(HANDLE event, DWORD milliseconds)
{
    MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? &event : NULL, milliseconds, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
}

// The key code that DirectInput gives the key of a keyboard message.
static int key_code_of_message(LPARAM lparam)
{
    int scan_code = (int) ((lparam >> 16) & 0xFF);
    return (lparam & (1 << 24)) ? scan_code | 0x80 : scan_code;
}

static bool is_key_down(const MSG *message)
{
    return message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
}

static bool is_key_up(const MSG *message)
{
    return message->message == WM_KEYUP || message->message == WM_SYSKEYUP;
}

// The keys pressed for a capture must not also reach the window, where
// Delete would remove the binding just made and Enter start another
// capture. Their keyboard messages are dropped; the pressed key's own
// key-down, which may reach the queue a moment after DirectInput has seen
// the key, is waited for. key_code -1: no key to wait for. A captured key
// not yet let go stays held for drop_held_capture_key.
static void discard_key_messages(int key_code)
{
    DWORD start = GetTickCount();
    bool key_down_seen = key_code < 0;
    bool released = key_code < 0;
    for (;;)
    {
        MSG message;
        while (PeekMessageA(&message, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        {
            if (take_quit(&message) || key_code_of_message(message.lParam) != key_code)
                continue;
            if (is_key_down(&message))
                key_down_seen = true;
            else if (is_key_up(&message))
                released = true;
        }
        if (key_down_seen || GetTickCount() - start >= KEY_MESSAGE_WAIT_MS)
            break;
        MsgWaitForMultipleObjectsEx(0, NULL, PUMP_WAIT_MS, QS_KEY, MWMO_INPUTAVAILABLE);
    }
    held_capture_key = released ? -1 : key_code;
}

bool drop_held_capture_key(const MSG *message)
{
    if (held_capture_key < 0 || !(is_key_down(message) || is_key_up(message))
        || key_code_of_message(message->lParam) != held_capture_key)
        return false;
    if (is_key_up(message))
        held_capture_key = -1;
    return true;
}

void forget_held_capture_key(void)
{
    held_capture_key = -1;
}

// ---- Keyboard

int capture_keyboard_key(const capture_owner *capture)
{
    ASSERT (directinput_object);
    ASSERT (capture);
    owner = capture;

    IDirectInputDevice8A *device = NULL;
    HRESULT result = directinput_object->CreateDevice(GUID_SysKeyboard, &device, NULL);
    if (FAILED(result))
        fatal_error("Failed to create keyboard device (0x%08x)", (unsigned int) result);
    result = device->SetDataFormat(&c_dfDIKeyboard);
    if (FAILED(result))
        fatal_error("Failed to set keyboard data format (0x%08x)", (unsigned int) result);
    result = device->SetCooperativeLevel(owner->window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(result))
        fatal_error("Failed to set cooperative level for keyboard device (0x%08x)", (unsigned int) result);

    DIPROPDWORD buffer_size;
    memset(&buffer_size, 0, sizeof buffer_size);
    buffer_size.diph.dwSize = sizeof buffer_size;
    buffer_size.diph.dwHeaderSize = sizeof buffer_size.diph;
    buffer_size.diph.dwObj = 0;
    buffer_size.diph.dwHow = DIPH_DEVICE;
    buffer_size.dwData = KEYBOARD_BUFFER_EVENTS;
    result = device->SetProperty(DIPROP_BUFFERSIZE, &buffer_size.diph);
    if (FAILED(result))
        fatal_error("Failed to set directinput buffer size (0x%08x)", (unsigned int) result);

    // Wakes the wait below as soon as the device has an event; without it
    // the loop falls back to the joystick's polling pace.
    HANDLE key_event = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (key_event && FAILED(device->SetEventNotification(key_event)))
    {
        CloseHandle(key_event);
        key_event = NULL;
    }

    result = device->Acquire();
    if (FAILED(result))
        fatal_error("Failed to acquire device (0x%08x)", (unsigned int) result);

    // Started with Enter, the first event is usually Enter's own release:
    // only a press is taken, and a key held at the start counts when it is
    // pressed again.
    DIDEVICEOBJECTDATA events[KEYBOARD_BUFFER_EVENTS];
    int pressed_key = -1;
    prompt_repaint_due = false;
    for (;;)
    {
        DWORD count = KEYBOARD_BUFFER_EVENTS;
        result = device->GetDeviceData(sizeof events[0], events, &count, 0);
        if (FAILED(result))
            device->Acquire();
        else
            for (DWORD i = 0; i < count && pressed_key < 0; i++)
                if (is_key_press(events[i].dwData))
                    pressed_key = (int) events[i].dwOfs;
        if (pressed_key >= 0)
            break;

        MSG message;
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            if (take_quit(&message))
                break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
            if (message.message == WM_PAINT)
                paint_prompt_after_paint(-1);
            // A pad's Back, which no keyboard binding can be.
            if (*owner->cancel_requested)
                break;
        }
        else
        {
            repaint_prompt_when_due(-1);
            wait_for_input(key_event, key_event ? KEYBOARD_IDLE_WAIT_MS : JOYSTICK_IDLE_WAIT_MS);
        }
    }

    device->Unacquire();
    device->Release();
    if (key_event)
        CloseHandle(key_event);
    erase_capture_prompt();
    if (quit_taken || pressed_key < 0)
    {
        post_quit_taken();
        return -1;
    }
    discard_key_messages(pressed_key);
    post_quit_taken();
    return keyboard_capture_result((uint32_t) pressed_key);
}

// ---- Joystick

static BOOL CALLBACK enumerate_axis(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    IDirectInputDevice8A *device = (IDirectInputDevice8A *) context;
    int mapping_code;
    switch (object->dwOfs)
    {
    case DIJOFS_X:
        mapping_code = AXIS_X;
        break;
    case DIJOFS_Y:
        mapping_code = AXIS_Y;
        break;
    case DIJOFS_Z:
        mapping_code = AXIS_Z;
        break;
    case DIJOFS_RX:
        mapping_code = AXIS_RX;
        break;
    case DIJOFS_RY:
        mapping_code = AXIS_RY;
        break;
    case DIJOFS_RZ:
        mapping_code = AXIS_RZ;
        break;
    default:
        // A throttle or a wheel's third pedal would otherwise stop every
        // capture with this box.
        if (first_unknown_axis_of_device(owner->instance_guid))
            warning_box("Unknown axis passed into callback function");
        return DIENUM_CONTINUE;
    }

    LONG minimum, maximum;
    if (read_axis_range(device, object->dwOfs, &minimum, &maximum))
    {
        set_axis_range(mapping_code, minimum, maximum);
        if (minimum >= maximum)
            debug_print("Axis %d reports the range %ld to %ld, not watched", mapping_code, (long) minimum,
                        (long) maximum);
    }
    return DIENUM_CONTINUE;
}

static void take_reading(const DIJOYSTATE2 *state, capture_reading *reading)
{
    reading->axes[AXIS_X] = state->lX;
    reading->axes[AXIS_Y] = state->lY;
    reading->axes[AXIS_Z] = state->lZ;
    reading->axes[AXIS_RX] = state->lRx;
    reading->axes[AXIS_RY] = state->lRy;
    reading->axes[AXIS_RZ] = state->lRz;
    reading->axes[AXIS_SLIDER_0] = state->rglSlider[0];
    reading->axes[AXIS_SLIDER_1] = state->rglSlider[1];
    reading->hat = state->rgdwPOV[0];
    memcpy(reading->buttons, state->rgbButtons, sizeof reading->buttons);
}

// A failed step of the joystick capture: the pad may have been unplugged,
// or DirectInput may list one that is not attached. The player is told,
// and the capture ends as cancelled, so the window and every binding
// changed in it stay.
#define JOYSTICK_STEP_FAILED(...) (warning_box(__VA_ARGS__), false)

static HRESULT get_reading(IDirectInputDevice8A *device, capture_reading *reading)
{
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof state);
    HRESULT result = device->GetDeviceState(sizeof state, &state);
    if (SUCCEEDED(result))
        take_reading(&state, reading);
    return result;
}

static bool read_state(IDirectInputDevice8A *device, capture_reading *reading)
{
    HRESULT result = get_reading(device, reading);
    if (FAILED(result))
        return JOYSTICK_STEP_FAILED("Failed to get device state (0x%08x)", (unsigned int) result);
    return true;
}

// Input lost between the poll and the read (another program took the
// device, the window lost the foreground) is not a failure of the pad.
static bool is_lost_input(HRESULT result)
{
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED;
}

static int32_t confirm_axis(int mapping_code, void *context)
{
    IDirectInputDevice8A *device = (IDirectInputDevice8A *) context;
    Sleep(AXIS_CONFIRMATION_MS);
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof state);
    device->Poll();
    device->GetDeviceState(sizeof state, &state);
    capture_reading confirming;
    take_reading(&state, &confirming);
    return confirming.axes[mapping_code];
}

// Makes the device of owner->instance_guid ready and reads the baseline;
// false after a failed step (already reported). *device is whatever was
// made, for the caller to release.
static bool open_joystick(IDirectInputDevice8A **device, capture_reading *baseline)
{
    HRESULT result = directinput_object->CreateDevice(*owner->instance_guid, device, NULL);
    if (FAILED(result))
    {
        *device = NULL;
        return JOYSTICK_STEP_FAILED("Failed to create device (0x%lx)", (long) result);
    }
    result = (*device)->SetDataFormat(&c_dfDIJoystick2);
    if (FAILED(result))
        return JOYSTICK_STEP_FAILED("Failed to set data format for joystick device (0x%lx)", (long) result);
    result = (*device)->SetCooperativeLevel(owner->window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    if (FAILED(result))
        return JOYSTICK_STEP_FAILED("Failed to set cooperative level for joystick device (0x%08x)",
                                    (unsigned int) result);

    reset_axis_ranges();
    if (FAILED((*device)->EnumObjects(enumerate_axis, *device, DIDFT_AXIS)))
        return JOYSTICK_STEP_FAILED("Failed to enumerate device objects");

    result = (*device)->Acquire();
    if (FAILED(result))
        return JOYSTICK_STEP_FAILED("Failed to acquire device (0x%08x)", (unsigned int) result);

    for (int i = 0; i < BASELINE_READINGS; i++)
    {
        result = (*device)->Poll();
        if (FAILED(result))
            return JOYSTICK_STEP_FAILED("Failed to poll device (0x%08x)", (unsigned int) result);
        if (!read_state(*device, baseline))
            return false;
    }
    return true;
}

int capture_joystick_control(const capture_owner *capture, uint32_t allowed_control_types, int *button_index)
{
    ASSERT (capture);
    owner = capture;
    int mapping_code = BUTTON;
    *button_index = -1;
    IDirectInputDevice8A *device = NULL;
    capture_reading baseline;
    bool ready = open_joystick(&device, &baseline);
    prompt_repaint_due = false;
    while (ready && !*owner->cancel_requested)
    {
        capture_reading current;
        HRESULT result = FAILED(device->Poll()) ? DIERR_NOTACQUIRED : get_reading(device, &current);
        if (is_lost_input(result))
        {
            // Lost to another program or the foreground it comes back; a pad
            // that was unplugged does not.
            HRESULT acquired = device->Acquire();
            if (acquired == (HRESULT) DIERR_UNPLUGGED)
            {
                JOYSTICK_STEP_FAILED("Failed to acquire device (0x%08x)", (unsigned int) acquired);
                break;
            }
        }
        else if (FAILED(result))
        {
            JOYSTICK_STEP_FAILED("Failed to get device state (0x%08x)", (unsigned int) result);
            break;
        }
        else
        {
            if (decide_joystick_pass(allowed_control_types, &baseline, &current, confirm_axis, device,
                                     &mapping_code, button_index))
                break;
        }

        MSG message;
        if (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            if (take_quit(&message))
                break;
            if (is_key_repeat(&message) || !TranslateAcceleratorA(owner->window, owner->accelerators, &message))
                TranslateMessage(&message);
            DispatchMessageA(&message);
            if (message.message == WM_PAINT)
                paint_prompt_after_paint(1);
        }
        else
        {
            repaint_prompt_when_due(1);
            wait_for_input(NULL, JOYSTICK_IDLE_WAIT_MS);
        }
    }

    erase_capture_prompt();
    if (device)
    {
        device->Unacquire();
        device->Release();
    }
    if (*owner->cancel_requested)
        discard_key_messages(-1);
    if (quit_taken)
    {
        mapping_code = BUTTON;
        *button_index = -1;
    }
    post_quit_taken();
    return mapping_code;
}

// ---- The prompt

void draw_capture_prompt(HWND window, int which)
{
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    if (!memory)
        fatal_error("Failed to create compatible dc");

    // A new device context holds the system's bold font: the prompt speaks
    // in the launcher's own, as every window does.
    HGDIOBJ old_font = SelectObject(memory, get_shared_font());
    char text[PROMPT_TEXT_SIZE];
    load_language_string(which < 0 ? IDS_CAPTURE_KEYBOARD : IDS_CAPTURE_JOYSTICK, text, sizeof text);
    int length = (int) strlen(text);
    SIZE extent = { 0, 0 };
    GetTextExtentPoint32A(memory, text, length, &extent);
    int width = extent.cx + 2 * PROMPT_MARGIN;
    int height = extent.cy + 2 * PROMPT_MARGIN;

    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    if (!brush)
        fatal_error("Failed to create background brush");
    RECT box = { 0, 0, width, height };
    if (!FillRect(memory, &box, brush))
        fatal_error("Failed to FillRect");
    if (!DrawEdge(memory, &box, EDGE_BUMP, BF_RECT))
        fatal_error("Failed to draw edge");
    if (!TextOutA(memory, PROMPT_MARGIN, PROMPT_MARGIN, text, length))
        fatal_error("Failed to draw text");

    HDC window_dc = GetDC(window);
    int screen_width = GetDeviceCaps(window_dc, HORZRES);
    int screen_height = GetDeviceCaps(window_dc, VERTRES);
    ReleaseDC(window, window_dc);
    int x = screen_width / 2 - width / 2;
    int y = screen_height / 2 - height / 2;
    if (!BitBlt(screen, x, y, width, height, memory, 0, 0, SRCCOPY))
        fatal_error("Failed to blit to the desktop");
    capture_prompt_rect.left = x;
    capture_prompt_rect.top = y;
    capture_prompt_rect.right = x + width;
    capture_prompt_rect.bottom = y + height;

    SelectObject(memory, old_bitmap);
    SelectObject(memory, old_font);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(brush);
    ReleaseDC(NULL, screen);
}

void erase_capture_prompt(void)
{
    if (!InvalidateRect(NULL, &capture_prompt_rect, FALSE))
        fatal_error("Failed to redraw window");
}
