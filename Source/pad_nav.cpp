// Pad navigation: a DirectInput device per attached game controller,
// buffered and signalling an event, read when it has input; each user
// interface binding then acts as the arrow keys, Space/Enter and Escape do.
//
// A thread of its own waits for the devices' event and posts a message:
// the launcher's message boxes and drop-down lists run loops that are not
// the launcher's, and a posted message reaches every loop. The thread
// touches nothing else.
//
// Navigation begins as soon as the controllers are first listed, so that
// the start-up's boxes answer the pads too; the window and the thread are
// made then, pads or none, so that a launcher that comes to the front (or
// gets its first pad) later still hears of it.
#include "pad_nav.h"

#include <commctrl.h>
#include <dinput.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "busy.h"
#include "directinput.h"
#include "ctrl_db.h"
#include "ctrl_def.h"
#include "pad_nav_logic.h"

#define PAD_BUFFER_EVENTS 64
#define MAX_QUEUED_ACTIONS 64
#define WM_PAD_INPUT (WM_APP + 1)
#define WM_PAD_UPDATE (WM_APP + 2)
#define REPEAT_TIMER_ID 1
// The releases of Select, which starts a capture (see perform_action), and
// of Back; queued only for a press that the device saw.
#define PAD_SELECT_RELEASED NUM_PAD_ACTIONS
#define PAD_BACK_RELEASED (NUM_PAD_ACTIONS + 1)
// A message posted for input that has not been handled this long is taken
// for lost (a loop that dropped it) and posted again.
#define INPUT_MESSAGE_LOST_MS 500
// The main window and the Controller Configuration window, with room.
#define MAX_RULED_WINDOWS 4

struct pad_device
{
    IDirectInputDevice8A *device;
    GUID instance_guid;
    capture_reading reading;
    pad_axis_range ranges[NUM_CAPTURE_AXES];
    pad_key keys[NUM_PAD_ACTIONS];
};

// The launcher's own run asked for navigation; it starts with the first
// listing of the controllers.
static bool navigation_allowed = false;
static bool navigation_started = false;
static HWND pad_window = NULL;
static HANDLE input_event = NULL;
// When the input message was posted (never 0), 0 when none is waiting.
static volatile LONG input_message_posted = 0;
static pad_device pads[MAX_JOYSTICKS];
static int pad_count = 0;
static bool devices_open = false;
// The unit whose device a joystick capture has; zero for none.
static GUID left_out_unit;
// Bumped by every pass over the input: a pass that a nested loop (a box
// opened by an action) interrupted drops the rest of its actions.
static unsigned int input_generation = 0;
// Select was pressed on the configuration window's list or its "Assign
// Control": the capture starts when Select is let go, so that the capture
// does not take it.
static bool assign_on_release = false;
// The open drop-down list, however it was opened, with the row it showed
// as it opened: Back from a pad puts that row back. Forgotten as the list
// closes, whatever closes it, so that a later Back never restores a row
// of another moment (or of a list filled anew since).
static HWND dropped_combo = NULL;
static int dropped_original = -1;
static HHOOK combo_hook = NULL;
// The input capture that runs now: the unit whose pad it reads (NULL for
// the keyboard's), and the flag that cancels it.
static bool capture_running = false;
static const GUID *capture_unit = NULL;
static bool *capture_cancel = NULL;

struct ruled_window
{
    HWND window;
    const pad_window_rules *rules;
};
static ruled_window ruled_windows[MAX_RULED_WINDOWS];

struct action_queue
{
    int actions[MAX_QUEUED_ACTIONS];
    int count;
};

static void queue_action(action_queue *queue, int action)
{
    if (queue->count < MAX_QUEUED_ACTIONS)
        queue->actions[queue->count++] = action;
}

// ---- The launcher's windows, as they hand themselves in

void set_pad_window_rules(HWND window, const pad_window_rules *rules)
{
    ruled_window *slot = NULL;
    for (ruled_window &entry : ruled_windows)
        if (entry.window == window)
            slot = &entry;
    if (!rules)
    {
        if (slot)
            *slot = ruled_window();
        return;
    }
    // A window that is gone without a word gives its place.
    for (ruled_window &entry : ruled_windows)
        if (!slot && (!entry.window || !IsWindow(entry.window)))
            slot = &entry;
    ASSERT (slot);
    slot->window = window;
    slot->rules = rules;
}

// The rules of the window; none for a window that handed in none.
static const pad_window_rules *rules_of(HWND window)
{
    static const pad_window_rules none = {};
    for (const ruled_window &entry : ruled_windows)
        if (window && entry.window == window)
            return entry.rules;
    return &none;
}

static HWND devices_window(void)
{
    for (const ruled_window &entry : ruled_windows)
        if (entry.window && entry.rules->holds_devices)
            return entry.window;
    return NULL;
}

// ---- When the pads may act

static HWND launcher_foreground_window(void)
{
    HWND foreground = GetForegroundWindow();
    if (!foreground || GetWindowThreadProcessId(foreground, NULL) != GetCurrentThreadId())
        return NULL;
    return foreground;
}

static bool pads_wanted(void)
{
    return navigation_started && launcher_foreground_window() != NULL;
}

// A joystick capture reads its unit itself: that pad's presses are the
// binding, not navigation. While a box of the capture is up (a warning, a
// failed step) the pad answers it as every other does.
static GUID unit_to_leave_out(void)
{
    GUID unit = {};
    if (capture_unit && !message_box_up())
        unit = *capture_unit;
    return unit;
}

// ---- Devices

// The first player's map of the unit, else the second player's; a unit
// that has none yet (start-up is still reading the file, or it was plugged
// in while a box waits for the listing) uses the bindings of a model that
// the database does not know.
static const action_mapping *pad_bindings(const GUID *instance_guid)
{
    for (int player = 0; player < MAX_PLAYERS; player++)
        for (joystick_action_map *map = first_joystick_action_map(player); map; map = map->next)
            if (IsEqualGUID(map->instance_guid, *instance_guid))
                return map->actions;
    static action_mapping fallback[NUM_JOYSTICK_ACTIONS];
    static bool fallback_made = false;
    if (!fallback_made)
    {
        load_fallback_joystick_mapping(fallback);
        fallback_made = true;
    }
    return fallback;
}

static void take_state(pad_device *pad, const DIJOYSTATE2 *state)
{
    const LONG axes[NUM_CAPTURE_AXES] = { state->lX, state->lY, state->lZ, state->lRx, state->lRy, state->lRz,
                                          state->rglSlider[0], state->rglSlider[1] };
    for (int i = 0; i < NUM_CAPTURE_AXES; i++)
        pad->reading.axes[i] = axes[i];
    pad->reading.hat = state->rgdwPOV[0];
    memcpy(pad->reading.buttons, state->rgbButtons, sizeof pad->reading.buttons);
}

// One buffered event into the reading, by its offset in DIJOYSTATE2.
static void apply_event(pad_device *pad, const DIDEVICEOBJECTDATA *event)
{
    DWORD offset = event->dwOfs;
    if (offset < DIJOFS_POV(0))
        pad->reading.axes[offset / sizeof (LONG)] = (int32_t) event->dwData;
    else if (offset == DIJOFS_POV(0))
        pad->reading.hat = event->dwData;
    else if (offset >= DIJOFS_BUTTON(0) && offset < DIJOFS_BUTTON(NUM_CAPTURE_BUTTONS))
        pad->reading.buttons[offset - DIJOFS_BUTTON(0)] = (uint8_t) event->dwData;
}

static BOOL CALLBACK take_axis_range(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    pad_device *pad = (pad_device *) context;
    if (object->dwOfs >= DIJOFS_POV(0) || object->dwOfs % sizeof (LONG))
        return DIENUM_CONTINUE;
    LONG minimum, maximum;
    if (read_axis_range(pad->device, object->dwOfs, &minimum, &maximum))
    {
        pad->ranges[object->dwOfs / sizeof (LONG)].minimum = minimum;
        pad->ranges[object->dwOfs / sizeof (LONG)].maximum = maximum;
    }
    return DIENUM_CONTINUE;
}

// Held bindings of the reading, without acting: what is held when the
// device opens, or when its binding has just been captured, acts only once
// it is let go and pressed again.
static void settle_keys(pad_device *pad)
{
    const action_mapping *bindings = pad_bindings(&pad->instance_guid);
    for (int action = 0; action < NUM_PAD_ACTIONS; action++)
        pad_key_settle(&pad->keys[action],
                       bindings && pad_binding_held(bindings[action].mapping_code, bindings[action].button_index,
                                                    &pad->reading, pad->ranges, pad->keys[action].held));
}

static bool read_whole_state(pad_device *pad)
{
    DIJOYSTATE2 state;
    memset(&state, 0, sizeof state);
    if (FAILED(pad->device->GetDeviceState(sizeof state, &state)))
        return false;
    take_state(pad, &state);
    return true;
}

static void release_device(pad_device *pad)
{
    if (!pad->device)
        return;
    pad->device->Unacquire();
    pad->device->SetEventNotification(NULL);
    pad->device->Release();
    pad->device = NULL;
}

// A pad that cannot be opened (gone a moment ago, held by another program
// exclusively) is left out; the launcher works on without it.
static bool open_device(pad_device *pad, const GUID *instance_guid)
{
    memset(pad, 0, sizeof *pad);
    pad->instance_guid = *instance_guid;
    for (pad_axis_range &range : pad->ranges)
    {
        range.minimum = DEFAULT_AXIS_MINIMUM;
        range.maximum = DEFAULT_AXIS_MAXIMUM;
    }
    HRESULT result = directinput_object->CreateDevice(*instance_guid, &pad->device, NULL);
    if (FAILED(result))
    {
        pad->device = NULL;
        debug_print("Pad navigation: no device (0x%08x)", (unsigned int) result);
        return false;
    }
    DIPROPDWORD buffer_size;
    memset(&buffer_size, 0, sizeof buffer_size);
    buffer_size.diph.dwSize = sizeof buffer_size;
    buffer_size.diph.dwHeaderSize = sizeof buffer_size.diph;
    buffer_size.diph.dwHow = DIPH_DEVICE;
    buffer_size.dwData = PAD_BUFFER_EVENTS;
    if (FAILED(result = pad->device->SetDataFormat(&c_dfDIJoystick2))
        || FAILED(result = pad->device->SetCooperativeLevel(devices_window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))
        || FAILED(result = pad->device->SetProperty(DIPROP_BUFFERSIZE, &buffer_size.diph))
        || FAILED(result = pad->device->SetEventNotification(input_event)))
    {
        debug_print("Pad navigation: device not set up (0x%08x)", (unsigned int) result);
        release_device(pad);
        return false;
    }
    pad->device->EnumObjects(take_axis_range, pad, DIDFT_AXIS);
    if (FAILED(result = pad->device->Acquire()) || !read_whole_state(pad))
    {
        debug_print("Pad navigation: device not acquired (0x%08x)", (unsigned int) result);
        release_device(pad);
        return false;
    }
    settle_keys(pad);
    return true;
}

static bool make_input_thread(void);
static void schedule_repeat(void);

static void close_devices(void)
{
    for (int i = 0; i < pad_count; i++)
        release_device(&pads[i]);
    pad_count = 0;
    devices_open = false;
    assign_on_release = false;
    if (pad_window)
        KillTimer(pad_window, REPEAT_TIMER_ID);
}

static void open_devices(void)
{
    pad_count = 0;
    // Without its thread the launcher works as before, without pads.
    if (!make_input_thread())
        return;
    // A box only matters to devices that are open.
    set_box_watcher(pad_box_shown_or_gone);
    left_out_unit = unit_to_leave_out();
    for (int i = 0; i < attached_joystick_count && pad_count < MAX_JOYSTICKS; i++)
        if (!IsEqualGUID(attached_joysticks[i].instance_guid, left_out_unit)
            && open_device(&pads[pad_count], &attached_joysticks[i].instance_guid))
            pad_count++;
    devices_open = true;
}

// Opens the pads' devices while a launcher window is in front (all but
// the one that a joystick capture reads), and releases them otherwise;
// cheap when nothing changes.
static void update_pad_devices(void)
{
    bool wanted = pads_wanted();
    GUID left_out = unit_to_leave_out();
    if (devices_open && (!wanted || !IsEqualGUID(left_out, left_out_unit)))
        close_devices();
    if (wanted && !devices_open)
        open_devices();
}

void pad_box_shown_or_gone(void)
{
    // The foreground may be nowhere just as a box goes: the devices that
    // are open stay open.
    if (devices_open && !IsEqualGUID(unit_to_leave_out(), left_out_unit))
    {
        close_devices();
        open_devices();
    }
}

void pad_activation_changed(void)
{
    if (pad_window)
        PostMessageA(pad_window, WM_PAD_UPDATE, 0, 0);
}

void pad_bindings_changed(void)
{
    for (int i = 0; i < pad_count; i++)
        if (pads[i].device)
            settle_keys(&pads[i]);
    schedule_repeat();
}

void pad_capture_started(const GUID *unit, bool *cancel_requested)
{
    capture_running = true;
    capture_unit = unit;
    capture_cancel = cancel_requested;
    update_pad_devices();
}

void pad_capture_ended(void)
{
    capture_running = false;
    capture_unit = NULL;
    capture_cancel = NULL;
    update_pad_devices();
}

void pad_devices_changed(void)
{
    if (!navigation_allowed || !directinput_object)
        return;
    // Without its window and thread the launcher works on without pads.
    navigation_started = make_input_thread();
    close_devices();
    update_pad_devices();
}

// A unit the launcher knows, opened when it is attached and has no device.
static void open_if_plugged(const GUID *unit)
{
    if (IsEqualGUID(*unit, left_out_unit))
        return;
    int slot = pad_count;
    for (int i = 0; i < pad_count; i++)
        if (IsEqualGUID(pads[i].instance_guid, *unit))
            slot = i;
    if (slot < pad_count ? pads[slot].device != NULL : slot >= MAX_JOYSTICKS)
        return;
    if (directinput_object->GetDeviceStatus(*unit) != DI_OK)
        return;
    if (open_device(&pads[slot], unit) && slot == pad_count)
        pad_count++;
}

// The units of the last listing and of the players' maps: a pad that was
// pulled out and comes back is among them. (Listing the controllers is
// the listing's own work, which waits.)
void open_pads_plugged_meanwhile(void)
{
    if (!devices_open || !directinput_object)
        return;
    for (int i = 0; i < attached_joystick_count; i++)
        open_if_plugged(&attached_joysticks[i].instance_guid);
    for (int player = 0; player < MAX_PLAYERS; player++)
        for (joystick_action_map *map = first_joystick_action_map(player); map; map = map->next)
            open_if_plugged(&map->instance_guid);
}

// ---- Reading

// The bindings' held states after a reading; presses and repeats go to the
// queue, and so does the release of Select.
static void evaluate(pad_device *pad, DWORD now, action_queue *queue)
{
    const action_mapping *bindings = pad_bindings(&pad->instance_guid);
    for (int action = 0; action < NUM_PAD_ACTIONS; action++)
    {
        pad_key *key = &pad->keys[action];
        int was_held = key->held;
        int was_pressed = was_held && !key->waits_for_release;
        int held = bindings && pad_binding_held(bindings[action].mapping_code, bindings[action].button_index,
                                                &pad->reading, pad->ranges, was_held);
        if (pad_key_update(key, held, now, action <= PAD_RIGHT))
            queue_action(queue, action);
        if (was_pressed && !held)
        {
            if (action == PAD_SELECT)
                queue_action(queue, PAD_SELECT_RELEASED);
            else if (action == PAD_BACK)
                queue_action(queue, PAD_BACK_RELEASED);
        }
    }
}

// Every buffered event in order, so that a press and its release read in
// one go still act; false when the pad is gone.
static bool read_pad(pad_device *pad, action_queue *queue)
{
    for (;;)
    {
        DIDEVICEOBJECTDATA events[PAD_BUFFER_EVENTS];
        DWORD count = PAD_BUFFER_EVENTS;
        HRESULT result = pad->device->GetDeviceData(sizeof events[0], events, &count, 0);
        if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED)
        {
            if (FAILED(pad->device->Acquire()) || !read_whole_state(pad))
                return false;
            evaluate(pad, GetTickCount(), queue);
            return true;
        }
        if (FAILED(result))
            return false;
        for (DWORD i = 0; i < count; i++)
        {
            apply_event(pad, &events[i]);
            evaluate(pad, GetTickCount(), queue);
        }
        // Lost events: the state as it is now.
        if (result == DI_BUFFEROVERFLOW)
        {
            if (!read_whole_state(pad))
                return false;
            evaluate(pad, GetTickCount(), queue);
        }
        if (count < PAD_BUFFER_EVENTS)
            return true;
    }
}

static void schedule_repeat(void)
{
    if (!pad_window)
        return;
    DWORD now = GetTickCount();
    int32_t wait = -1;
    for (int i = 0; i < pad_count; i++)
        for (int action = PAD_UP; action <= PAD_RIGHT && pads[i].device; action++)
        {
            int32_t key_wait = pad_key_wait(&pads[i].keys[action], now);
            if (key_wait >= 0 && (wait < 0 || key_wait < wait))
                wait = key_wait;
        }
    if (wait < 0)
        KillTimer(pad_window, REPEAT_TIMER_ID);
    else
        SetTimer(pad_window, REPEAT_TIMER_ID, wait > 0 ? (UINT) wait : 1, NULL);
}

// ---- Acting

static bool has_class(HWND window, const char *class_name)
{
    char name[32];
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, class_name) == 0;
}

static void show_focus_cues(HWND top)
{
    SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// The tab strip's row of tabs, in screen coordinates: the control itself
// covers the page below it.
static bool tab_strip_rect(HWND tab, RECT *strip)
{
    int count = (int) SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    SetRectEmpty(strip);
    for (int i = 0; i < count; i++)
    {
        RECT item;
        if (SendMessageA(tab, TCM_GETITEMRECT, i, (LPARAM) &item))
            UnionRect(strip, strip, &item);
    }
    MapWindowPoints(tab, NULL, (POINT *) strip, 2);
    // Tabs that do not fit reach past the control, under its scroll arrows.
    RECT control;
    GetWindowRect(tab, &control);
    IntersectRect(strip, strip, &control);
    return !IsRectEmpty(strip);
}

static bool control_rect(HWND control, RECT *rect)
{
    if (has_class(control, "SysTabControl32"))
        return tab_strip_rect(control, rect);
    return GetWindowRect(control, rect) != 0;
}

#define MAX_CANDIDATES 64

struct candidates
{
    HWND exclude;
    HWND windows[MAX_CANDIDATES];
    nav_rect rects[MAX_CANDIDATES];
    int count;
};

// The classes of controls that take the focus besides buttons; a control
// of another class on a page needs its class here (shell_test's
// every_control_that_tab_stops_at_the_pad_reaches fails until it has it).
static const char *const PAD_FOCUS_CLASSES[] =
{
    "ComboBox", "ListBox", "SysListView32", "SysTabControl32", "Edit",
};

bool pad_takes_focus(HWND window)
{
    if (!IsWindowVisible(window) || !IsWindowEnabled(window))
        return false;
    if (has_class(window, "Button"))
        return (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
    // The edit field inside a drop-down list is the list's.
    if (has_class(window, "Edit") && has_class(GetParent(window), "ComboBox"))
        return false;
    for (const char *class_name : PAD_FOCUS_CLASSES)
        if (has_class(window, class_name))
            return true;
    return false;
}

static BOOL CALLBACK collect_candidate(HWND window, LPARAM lparam)
{
    candidates *list = (candidates *) lparam;
    RECT rect;
    if (window == list->exclude || list->count >= MAX_CANDIDATES || !pad_takes_focus(window)
        || !control_rect(window, &rect))
        return TRUE;
    list->windows[list->count] = window;
    list->rects[list->count] = { rect.left, rect.top, rect.right, rect.bottom };
    list->count++;
    return TRUE;
}

static void move_focus(HWND top, HWND focus, int direction)
{
    RECT from;
    if (!control_rect(focus, &from))
        return;
    candidates list;
    list.exclude = focus;
    list.count = 0;
    EnumChildWindows(top, collect_candidate, (LPARAM) &list);
    nav_rect from_rect = { from.left, from.top, from.right, from.bottom };
    int found = nearest_in_direction(&from_rect, list.rects, list.count, direction);
    if (found >= 0)
        SetFocus(list.windows[found]);
}

static void send_key(HWND control, WPARAM key)
{
    UINT scan_code = MapVirtualKeyA((UINT) key, 0);
    SendMessageA(control, WM_KEYDOWN, key, 1 | (scan_code << 16));
    SendMessageA(control, WM_KEYUP, key, 1 | (scan_code << 16) | 0xC0000000);
}

// Up and Down inside a list move its row, as the arrow keys do, and leave
// it at its ends; true when the row moved.
static bool move_in_list(HWND list, int direction)
{
    if (direction != PAD_UP && direction != PAD_DOWN)
        return false;
    int row, count;
    if (has_class(list, "ListBox"))
    {
        row = (int) SendMessageA(list, LB_GETCARETINDEX, 0, 0);
        count = (int) SendMessageA(list, LB_GETCOUNT, 0, 0);
    }
    else
    {
        row = (int) SendMessageA(list, LVM_GETNEXTITEM, (WPARAM) -1, LVNI_FOCUSED);
        count = (int) SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
    }
    if (count <= 0 || (row >= 0 && direction == PAD_UP && row == 0)
        || (row >= 0 && direction == PAD_DOWN && row >= count - 1))
        return false;
    send_key(list, direction == PAD_UP ? VK_UP : VK_DOWN);
    return true;
}

static bool change_page(HWND tab, int direction)
{
    if (direction != PAD_LEFT && direction != PAD_RIGHT)
        return false;
    int page = (int) SendMessageA(tab, TCM_GETCURSEL, 0, 0);
    int next = page + (direction == PAD_RIGHT ? 1 : -1);
    if (next < 0 || next >= (int) SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0))
        return false;
    SendMessageA(tab, TCM_SETCURFOCUS, next, 0);
    return true;
}

// Every drop-down list tells its parent as it opens and closes.
static LRESULT CALLBACK watch_drop_downs(int code, WPARAM wparam, LPARAM lparam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *) lparam;
    if (code == HC_ACTION && sent->message == WM_COMMAND && sent->lParam)
    {
        HWND combo = (HWND) sent->lParam;
        WORD notification = HIWORD(sent->wParam);
        if ((notification == CBN_DROPDOWN || notification == CBN_CLOSEUP) && has_class(combo, "ComboBox"))
        {
            if (notification == CBN_DROPDOWN)
            {
                dropped_combo = combo;
                dropped_original = (int) SendMessageA(combo, CB_GETCURSEL, 0, 0);
            }
            else if (combo == dropped_combo)
                dropped_combo = NULL;
        }
    }
    return CallNextHookEx(combo_hook, code, wparam, lparam);
}

static HWND dropped_list_of(HWND combo)
{
    COMBOBOXINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    return GetComboBoxInfo(combo, &info) ? info.hwndList : NULL;
}

static bool combo_dropped(HWND combo)
{
    return has_class(combo, "ComboBox") && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0);
}

static void move_in_dropped_list(HWND combo, int direction)
{
    if (direction != PAD_UP && direction != PAD_DOWN)
        return;
    HWND list = dropped_list_of(combo);
    if (!list)
        return;
    int row = (int) SendMessageA(list, LB_GETCURSEL, 0, 0);
    int count = (int) SendMessageA(list, LB_GETCOUNT, 0, 0);
    int next = row < 0 ? 0 : row + (direction == PAD_DOWN ? 1 : -1);
    if (next >= 0 && next < count)
        SendMessageA(list, LB_SETCURSEL, next, 0);
}

// Closes the open list with the row given; the page hears of a change as
// of a player's choice.
static void close_dropped_list(HWND combo, int row)
{
    int before = dropped_combo == combo ? dropped_original : (int) SendMessageA(combo, CB_GETCURSEL, 0, 0);
    dropped_combo = NULL;
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageA(combo, CB_SETCURSEL, row, 0);
    if (row != before && row >= 0)
        SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), (LPARAM) combo);
}

static void direction_action(HWND top, HWND focus, int direction)
{
    if (combo_dropped(focus))
    {
        move_in_dropped_list(focus, direction);
        return;
    }
    if ((has_class(focus, "ListBox") || has_class(focus, "SysListView32")) && move_in_list(focus, direction))
        return;
    // A list that spans the window above its buttons (the configuration
    // window's): Left and Right go down to them, which act on the row.
    const pad_window_rules *rules = rules_of(top);
    if (rules->list && focus == GetDlgItem(top, rules->list) && (direction == PAD_LEFT || direction == PAD_RIGHT))
    {
        HWND button = GetDlgItem(top, direction == PAD_LEFT ? rules->left_button : rules->right_button);
        if (button && IsWindowEnabled(button))
            SetFocus(button);
        return;
    }
    if (has_class(focus, "SysTabControl32") && change_page(focus, direction))
        return;
    move_focus(top, focus, direction);
}

// Select on the list, or on the button, that presses the button once let go.
static bool presses_on_release(HWND top, HWND focus)
{
    const pad_window_rules *rules = rules_of(top);
    if (!rules->button_on_release)
        return false;
    return (rules->list && focus == GetDlgItem(top, rules->list)) || focus == GetDlgItem(top, rules->button_on_release);
}

// Select on a tab strip goes into the page it shows, as Tab does.
static void enter_shown_page(HWND top)
{
    HWND (*shown_page)(void) = rules_of(top)->shown_page;
    HWND page = shown_page ? shown_page() : NULL;
    if (!page)
        return;
    HWND first = GetNextDlgTabItem(page, NULL, FALSE);
    if (first && IsChild(page, first))
        SetFocus(first);
}

static void select_action(HWND top, HWND focus)
{
    if (combo_dropped(focus))
    {
        HWND list = dropped_list_of(focus);
        close_dropped_list(focus, list ? (int) SendMessageA(list, LB_GETCURSEL, 0, 0)
                                       : (int) SendMessageA(focus, CB_GETCURSEL, 0, 0));
    }
    else if (has_class(focus, "ComboBox"))
    {
        dropped_combo = focus;
        dropped_original = (int) SendMessageA(focus, CB_GETCURSEL, 0, 0);
        SendMessageA(focus, CB_SHOWDROPDOWN, TRUE, 0);
    }
    else if (presses_on_release(top, focus))
        assign_on_release = true;
    else if (has_class(focus, "Button"))
        // Posted: the button may open a window with a loop of its own.
        PostMessageA(focus, BM_CLICK, 0, 0);
    else if (has_class(focus, "ListBox"))
        send_key(focus, VK_SPACE);
    else if (has_class(focus, "SysTabControl32"))
        enter_shown_page(top);
}

static void back_action(HWND top, HWND focus)
{
    if (combo_dropped(focus))
        close_dropped_list(focus, dropped_combo == focus ? dropped_original
                                                         : (int) SendMessageA(focus, CB_GETCURSEL, 0, 0));
    else if (rules_of(top)->back_closes)
        // The close box's way, with its check (shared controls).
        PostMessageA(top, WM_CLOSE, 0, 0);
    // The main window: nothing; "OK" closes the launcher, not a reflex.
}

// A message box: Select presses its default button, Back its cancel
// button where it has one.
static void box_action(HWND box, int action)
{
    int id;
    if (action == PAD_SELECT)
    {
        LRESULT default_id = SendMessageA(box, DM_GETDEFID, 0, 0);
        id = HIWORD(default_id) == DC_HASDEFID ? LOWORD(default_id) : IDOK;
    }
    else if (action == PAD_BACK)
        id = IDCANCEL;
    else
        return;
    HWND button = GetDlgItem(box, id);
    if (button && IsWindowEnabled(button))
        PostMessageA(button, BM_CLICK, 0, 0);
}

static void perform_action(int action)
{
    HWND top = launcher_foreground_window();
    if (!top)
        return;
    if (has_class(top, "#32770"))
    {
        // A capture goes on once its box is answered, and would take the
        // press's release as the binding: during one, the release answers.
        if (capture_running)
            action = action == PAD_SELECT_RELEASED ? PAD_SELECT : action == PAD_BACK_RELEASED ? PAD_BACK : -1;
        box_action(top, action);
        return;
    }
    // Back cancels a capture, as Escape does; the pad that a joystick
    // capture reads is not open here, so this is another one.
    if (capture_running)
    {
        if (action == PAD_BACK && capture_cancel)
            *capture_cancel = true;
        return;
    }
    // Something else is in progress (a listing, start-up): nothing starts.
    if (!IsWindowEnabled(top) || launcher_busy())
        return;
    HWND focus = GetFocus();
    if (action == PAD_SELECT_RELEASED)
    {
        if (assign_on_release && presses_on_release(top, focus))
            PostMessageA(top, WM_COMMAND, (WPARAM) rules_of(top)->button_on_release, 0);
        assign_on_release = false;
        return;
    }
    if (action == PAD_BACK_RELEASED)
        return;
    show_focus_cues(top);
    if (!focus || (focus != top && !IsChild(top, focus)) || focus == top)
    {
        // Nothing focused yet: the first control, as Tab would give.
        HWND first = GetNextDlgTabItem(top, NULL, FALSE);
        if (first)
            SetFocus(first);
        return;
    }
    if (action <= PAD_RIGHT)
        direction_action(top, focus, action);
    else if (action == PAD_SELECT)
        select_action(top, focus);
    else
        back_action(top, focus);
}

static void perform_queue(const action_queue *queue)
{
    unsigned int generation = input_generation;
    for (int i = 0; i < queue->count && generation == input_generation; i++)
        perform_action(queue->actions[i]);
}

static void on_pad_input(void)
{
    InterlockedExchange(&input_message_posted, 0);
    input_generation++;
    update_pad_devices();
    action_queue queue;
    queue.count = 0;
    for (int i = 0; i < pad_count; i++)
        if (pads[i].device && !read_pad(&pads[i], &queue))
            // Unplugged: the listing that follows gives the new list.
            release_device(&pads[i]);
    schedule_repeat();
    perform_queue(&queue);
}

static void on_repeat_timer(void)
{
    input_generation++;
    action_queue queue;
    queue.count = 0;
    DWORD now = GetTickCount();
    for (int i = 0; i < pad_count; i++)
        for (int action = PAD_UP; action <= PAD_RIGHT; action++)
            if (pads[i].device && pad_key_update(&pads[i].keys[action], pads[i].keys[action].held, now, 1))
                queue_action(&queue, action);
    schedule_repeat();
    perform_queue(&queue);
}

static LRESULT CALLBACK pad_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_PAD_INPUT:
        on_pad_input();
        return 0;
    case WM_PAD_UPDATE:
        update_pad_devices();
        return 0;
    case WM_TIMER:
        if (wparam == REPEAT_TIMER_ID)
        {
            on_repeat_timer();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// One message waits at a time; one that no loop handled in time (a loop
// that dropped it) is posted again, so that the pads never fall silent.
static DWORD WINAPI wait_for_pads(LPVOID)
{
    for (;;)
    {
        LONG posted = input_message_posted;
        DWORD wait = WaitForSingleObject(input_event, posted ? INPUT_MESSAGE_LOST_MS : INFINITE);
        if (wait != WAIT_OBJECT_0 && wait != WAIT_TIMEOUT)
            return 0;
        posted = input_message_posted;
        LONG now = (LONG) (GetTickCount() | 1);
        if (posted && (DWORD) (now - posted) < INPUT_MESSAGE_LOST_MS)
            continue;
        if (wait == WAIT_TIMEOUT && !posted)
            continue;
        if (InterlockedCompareExchange(&input_message_posted, now, posted) == posted)
            PostMessageA(pad_window, WM_PAD_INPUT, 0, 0);
    }
}

void stop_pad_navigation(void)
{
    close_devices();
    navigation_started = false;
    if (combo_hook)
        UnhookWindowsHookEx(combo_hook);
    combo_hook = NULL;
    dropped_combo = NULL;
}

// The window and the thread, made once when navigation begins.
static bool make_input_thread(void)
{
    if (pad_window)
        return true;
    // A message-only window: no cursor, background or icon of its own.
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.lpfnWndProc = pad_window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = "Pad Navigation";
    if (!RegisterClassA(&window_class))
        return false;
    HWND window = CreateWindowExA(0, "Pad Navigation", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, instance, NULL);
    input_event = window ? CreateEventA(NULL, FALSE, FALSE, NULL) : NULL;
    HANDLE thread = input_event ? CreateThread(NULL, 0, wait_for_pads, NULL, 0, NULL) : NULL;
    if (!thread)
    {
        debug_print("Pad navigation not started (%ld)", (long) GetLastError());
        if (window)
            DestroyWindow(window);
        if (input_event)
            CloseHandle(input_event);
        input_event = NULL;
        return false;
    }
    CloseHandle(thread);
    pad_window = window;
    return true;
}

void start_pad_navigation(void)
{
    navigation_allowed = true;
    if (!combo_hook)
        combo_hook = SetWindowsHookExA(WH_CALLWNDPROC, watch_drop_downs, NULL, GetCurrentThreadId());
    pad_devices_changed();
}
