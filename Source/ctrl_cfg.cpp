// The Controller Configuration window: every action of one player's
// controller with its bound control; assign by pressing the control,
// remove, and close only when no two actions share a control.
#include "ctrl_cfg.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "control_table.h"
#include "focus_keeping.h"
#include "launcher_window.h"
#include "MISC.h"
#include "boxes.h"
#include "busy.h"
#include "texts.h"
#include "font.h"
#include "ctrl_db.h"
#include "ctrl_names.h"
#include "ctrl_cfg_logic.h"
#include "capture.h"
#include "pad_nav.h"
#include "picture_ids.h"
#include "string_ids.h"

#define CONFIG_WIDTH 500
#define CONFIG_HEIGHT 450
#define LIST_EXTENDED_STYLE (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)
#define GREY_TEXT 0xB4B4B4
#define RED_TEXT 0x0000FF
// A key that the other keyboard player uses too: plainly not black, and
// not the red of a key used twice in this map.
#define SHARED_KEY_TEXT 0xD04000
#define ACTION_COLUMN_WIDTH 228
#define CONTROL_COLUMN_WIDTH 148

int config_player_index = 0;
const GUID *config_instance_guid = NULL;
HWND config_window = NULL;
HACCEL config_accelerators = NULL;
bool config_done = false;
bool joystick_capture_running = false;
bool keyboard_capture_running = false;
bool capture_cancel_requested = false;

static bool keyboard_conflicts[NUM_KEYBOARD_ACTIONS];
static bool joystick_conflicts[NUM_JOYSTICK_ACTIONS];
// Per keyboard action, the other player's action on the same key, or -1.
static int shared_key_actions[NUM_KEYBOARD_ACTIONS];
// The box on the shared keys is up: a second close request waits for it.
static WNDPROC list_class_procedure = NULL;
static bool config_class_registered = false;
// The joystick being configured; config_instance_guid points here.
static GUID config_guid;
// Where the focus was when the window last lost the activation (to a box
// or another program).
static focus_place config_focus;

enum
{
    ESCAPE_COMMAND = 0,
    DELETE_COMMAND = 1,
    // What the Escape key sends. An accelerator's command is first looked
    // up in the window's menus, and the separators of the system menu have
    // the id 0: an accelerator for ESCAPE_COMMAND itself reaches the system
    // menu, not the window.
    ESCAPE_ACCELERATOR = 7,
};

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    { 3, "SysListView32", "", 5, 10, 380, 250, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, WS_EX_DLGMODALFRAME | WS_EX_TRANSPARENT, NULL },
    { 4, "BUTTON", "Assign Control", 5, 265, 200, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, NULL },
    { 5, "BUTTON", "Remove Mapping", 210, 265, 180, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
    { 6, "BUTTON", "OK", 305, 265, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
};

const control_label ctrl_cfg_labels[] =
{
    { &window_controls[ASSIGN_BUTTON], IDS_CTRL_CFG_ASSIGN },
    { &window_controls[REMOVE_BUTTON], IDS_CTRL_CFG_REMOVE },
};
const int NUM_CTRL_CFG_LABELS = NUM_ELEMENTS(ctrl_cfg_labels);

// The list spans the window above its buttons: the pad's Left and Right go
// from it to "Assign Control" and "Remove Mapping", Select on it or on
// "Assign Control" starts the capture once let go, and Back closes the
// window with its check.
static const pad_window_rules pad_rules =
    { false, ACTION_LIST, ASSIGN_BUTTON, REMOVE_BUTTON, ASSIGN_BUTTON, true, NULL };

static ACCEL accelerator_entries[] =
{
    { FVIRTKEY, VK_ESCAPE, ESCAPE_ACCELERATOR },
    { FVIRTKEY, VK_RETURN, ASSIGN_BUTTON },
    { FVIRTKEY, VK_DELETE, DELETE_COMMAND },
};

static HWND control(int index)
{
    return window_controls[index].hwnd;
}

static bool configuring_joystick(void)
{
    return config_instance_guid != NULL;
}

static int action_count(void)
{
    return configuring_joystick() ? NUM_JOYSTICK_ACTIONS : NUM_KEYBOARD_ACTIONS;
}

// Fetched anew at each use: the store owns the map.
static action_mapping *window_action_map(void)
{
    if (configuring_joystick())
        return get_joystick_action_map(config_instance_guid, NULL, NULL, 0, config_player_index, NULL, 1);
    return get_keyboard_action_map(config_player_index, NULL);
}

static int second_player_allowed(int action_index)
{
    if (configuring_joystick())
        return get_joystick_second_player_flag((unsigned int) action_index);
    return get_keyboard_second_player_flag((unsigned int) action_index);
}

static void action_text(int action_index, char *buffer)
{
    if (configuring_joystick())
        get_joystick_action_text((unsigned int) action_index, buffer);
    else
        get_keyboard_action_text((unsigned int) action_index, buffer);
}

static void set_control_text(int row, const char *text)
{
    LVITEMA item;
    memset(&item, 0, sizeof item);
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = 1;
    item.pszText = (char *) text;
    SendMessageA(control(ACTION_LIST), LVM_SETITEMA, 0, (LPARAM) &item);
}

// ---- Conflict check

// Flags the first pair of actions that share a control; with report, also
// tells the player which. Gives 1 when there is such a pair.
static int check_mapping_conflicts(bool report)
{
    memset(keyboard_conflicts, 0, sizeof keyboard_conflicts);
    memset(joystick_conflicts, 0, sizeof joystick_conflicts);

    action_mapping *map = window_action_map();
    int first = 0, second = 0;
    int conflict = configuring_joystick() ? find_joystick_conflict(map, &first, &second)
                                          : find_keyboard_conflict(map, &first, &second);
    if (!conflict)
        return 0;
    if (configuring_joystick())
        joystick_conflicts[first] = joystick_conflicts[second] = true;
    else
        keyboard_conflicts[first] = keyboard_conflicts[second] = true;

    if (report)
    {
        char heading[256], conjunction[64], first_text[128], second_text[128];
        load_language_string(IDS_CTRL_CFG_CONFLICT, heading, sizeof heading);
        load_language_string(IDS_CTRL_CFG_CONFLICT_AND, conjunction, sizeof conjunction);
        action_text(first, first_text);
        action_text(second, second_text);
        warning_box("%s\n\n\"%s\" (%s %s %s)", heading, map[first].control_name, first_text, conjunction,
                    second_text);
    }
    return 1;
}

static bool action_in_conflict(int action_index)
{
    return configuring_joystick() ? joystick_conflicts[action_index] : keyboard_conflicts[action_index];
}

// ---- Keys that both keyboard players use

// The other player's action on each key of the player's keyboard map, or
// -1; none when either player is on a game controller. Gives how many
// actions share their key.
static int find_keys_shared_with_other_player(int player_index, int other_action[NUM_KEYBOARD_ACTIONS])
{
    int other_player = 1 - player_index;
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
        other_action[i] = -1;
    if (players_joystick[player_index] || players_joystick[other_player])
        return 0;
    return find_shared_keys(get_keyboard_action_map(player_index, NULL), player_index,
                            get_keyboard_action_map(other_player, NULL), other_action);
}

// Two actions of the player on one shared key: the key is named once.
static bool named_before(const action_mapping *map, const int *other_action, int action_index)
{
    for (int i = 0; i < action_index; i++)
        if (other_action[i] >= 0 && map[i].button_index == map[action_index].button_index)
            return true;
    return false;
}

int warn_of_shared_keys(HWND owner, int player_index)
{
    int other_action[NUM_KEYBOARD_ACTIONS];
    if (!find_keys_shared_with_other_player(player_index, other_action))
        return 0;

    action_mapping *map = get_keyboard_action_map(player_index, NULL);
    char heading[256], kept[256], lines[MESSAGE_BUFFER_SIZE] = "";
    load_language_string(player_index == 0 ? IDS_SHARED_KEYS_PLAYER_2 : IDS_SHARED_KEYS_PLAYER_1,
                         heading, sizeof heading);
    load_language_string(IDS_SHARED_KEYS_KEPT, kept, sizeof kept);
    size_t used = 0;
    for (int i = 0; i < NUM_KEYBOARD_ACTIONS; i++)
    {
        if (other_action[i] < 0 || named_before(map, other_action, i))
            continue;
        char key[128], action[128];
        get_key_name(key, map[i].button_index);
        get_keyboard_action_text((unsigned int) other_action[i], action);
        int written = snprintf(lines + used, sizeof lines - used, "\"%s\" (%s)\n", key, action);
        if (written < 0 || used + (size_t) written >= sizeof lines)
            break;
        used += (size_t) written;
    }
    owned_warning_box(owner, "%s\n\n%s\n%s", heading, lines, kept);
    return 1;
}

// ---- The list

// The conflict flags and the shared keys anew.
static void flag_rows(void)
{
    check_mapping_conflicts(false);
    if (configuring_joystick())
        for (int &other_action : shared_key_actions)
            other_action = -1;
    else
        find_keys_shared_with_other_player(config_player_index, shared_key_actions);
}

static void fill_list(void)
{
    flag_rows();
    HWND list = control(ACTION_LIST);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);

    action_mapping *map = window_action_map();
    for (int i = 0; i < action_count(); i++)
    {
        char text[128];
        action_text(i, text);
        LVITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM) &item);

        char name[128] = "";
        if (map[i].mapping_code != MAPPING_CODE_UNMAPPED)
        {
            if (configuring_joystick())
            {
                const char *control_name = get_joystick_control_name(map[i].mapping_code, map[i].button_index);
                if (control_name)
                    lstrcpynA(name, control_name, sizeof name);
            }
            else
                get_key_name(name, map[i].button_index);
        }
        set_control_text(i, name);
    }
}

static LRESULT paint_rows(NMLVCUSTOMDRAW *draw)
{
    switch (draw->nmcd.dwDrawStage)
    {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
    {
        int row = (int) draw->nmcd.dwItemSpec;
        if (config_player_index == 1 && !second_player_allowed(row))
            draw->clrText = GREY_TEXT;
        else if (action_in_conflict(row))
            draw->clrText = RED_TEXT;
        else if (!configuring_joystick() && shared_key_actions[row] >= 0)
            draw->clrText = SHARED_KEY_TEXT;
        return CDRF_NEWFONT;
    }
    }
    return CDRF_DODEFAULT;
}

// The control column takes whatever width the action column leaves.
static LRESULT CALLBACK list_subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT)
        SendMessageA(window, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER);
    return CallWindowProcA(list_class_procedure, window, message, wparam, lparam);
}

static void insert_column(int width, int string_id)
{
    char text[64];
    load_language_string(string_id, text, sizeof text);
    LVCOLUMNA column;
    memset(&column, 0, sizeof column);
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = width;
    column.pszText = text;
    SendMessageA(control(ACTION_LIST), LVM_INSERTCOLUMNA, 999, (LPARAM) &column);
}

// The margin around the list and the buttons, and between them.
#define LAYOUT_MARGIN 5

static int control_width(int index)
{
    RECT rect;
    GetWindowRect(control(index), &rect);
    return rect.right - rect.left;
}

static void apply_layout(int width, int height)
{
    // Also reached while the window is being made, before its controls.
    if (!control(ACTION_LIST))
        return;
    // The buttons sit one margin above the bottom edge and one below the
    // list, "Remove Mapping" as far from the other two as they are from it.
    int button_height = window_controls[OK_BUTTON].height;
    int button_y = height - LAYOUT_MARGIN - button_height;
    int list_top = window_controls[ACTION_LIST].y;
    SetWindowPos(control(ACTION_LIST), NULL, 0, 0, width - 2 * LAYOUT_MARGIN,
                 button_y - LAYOUT_MARGIN - list_top, SWP_NOZORDER | SWP_NOMOVE);
    int assign_width = control_width(ASSIGN_BUTTON);
    int remove_width = control_width(REMOVE_BUTTON);
    int ok_width = control_width(OK_BUTTON);
    int assign_right = LAYOUT_MARGIN + assign_width;
    int ok_x = width - LAYOUT_MARGIN - ok_width;
    int remove_x = assign_right + (ok_x - assign_right - remove_width) / 2;
    if (remove_x < assign_right + LAYOUT_MARGIN)
        remove_x = assign_right + LAYOUT_MARGIN;
    SetWindowPos(control(ASSIGN_BUTTON), NULL, LAYOUT_MARGIN, button_y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    SetWindowPos(control(REMOVE_BUTTON), NULL, remove_x, button_y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    SetWindowPos(control(OK_BUTTON), NULL, ok_x, button_y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

// ---- Commands

// The list's selection mark; -1 when no row is selected.
static int selection_mark(void)
{
    return (int) SendMessageA(control(ACTION_LIST), LVM_GETSELECTIONMARK, 0, 0);
}

// The selected row, for a binding to be made or removed; -1 when there is
// none (the player is told) or while a capture or a box is in progress: a
// second capture would nest in it, and the row being captured keeps its
// binding until the capture ends.
static int row_to_change(void)
{
    if (launcher_busy())
        return -1;
    int row = selection_mark();
    if (row == -1)
    {
        char text[128];
        load_language_string(IDS_CTRL_CFG_SELECT_ACTION, text, sizeof text);
        warning_box("%s", text);
    }
    return row;
}

// The rows' flags anew, and the rows coloured by them.
static void recolour_rows(void)
{
    flag_rows();
    InvalidateRect(control(ACTION_LIST), NULL, FALSE);
}

static void enable_editing(BOOL enable)
{
    EnableWindow(control(ACTION_LIST), enable);
    EnableWindow(control(ASSIGN_BUTTON), enable);
    EnableWindow(control(REMOVE_BUTTON), enable);
    EnableWindow(control(OK_BUTTON), enable);
}

// The window and the player's joystick that a capture works for.
static capture_owner capture_owner_now(void)
{
    capture_owner owner = { config_window, config_accelerators, config_instance_guid, &capture_cancel_requested };
    return owner;
}

// Stores a captured joystick binding; false when there is none to store.
static bool store_joystick_capture(int row, uint32_t allowed_control_types)
{
    capture_cancel_requested = false;
    begin_busy();
    joystick_capture_running = true;
    // The capture's device is the only one open on its pad while it runs;
    // the other pads stay open, for their Back.
    pad_capture_started(config_instance_guid, &capture_cancel_requested);
    int button_index = -1;
    capture_owner owner = capture_owner_now();
    int captured_joystick_control_type = capture_joystick_control(&owner, allowed_control_types, &button_index);
    joystick_capture_running = false;
    end_busy();
    pad_capture_ended();

    const char *name = get_joystick_control_name(captured_joystick_control_type, button_index);
    if (!name || (captured_joystick_control_type == BUTTON && button_index == -1))
        return false;

    action_mapping *action = &window_action_map()[row];
    lstrcpynA(action->control_name, name, sizeof action->control_name);
    action->mapping_code = captured_joystick_control_type;
    // A hat direction has no second number; a button keeps its number and
    // an axis its direction.
    if (captured_joystick_control_type >= POV_LEFT && captured_joystick_control_type <= POV_DOWN)
        action->button_index = -1;
    else
    {
        if (captured_joystick_control_type != BUTTON)
            ASSERT ((captured_joystick_control_type >= AXIS_X) && (captured_joystick_control_type <= AXIS_SLIDER_1));
        action->button_index = button_index;
    }
    return true;
}

static bool store_keyboard_capture(int row)
{
    capture_cancel_requested = false;
    begin_busy();
    keyboard_capture_running = true;
    pad_capture_started(NULL, &capture_cancel_requested);
    capture_owner owner = capture_owner_now();
    int key_code = capture_keyboard_key(&owner);
    keyboard_capture_running = false;
    end_busy();
    pad_capture_ended();
    if (key_code == -1)
        return false;

    action_mapping *action = &window_action_map()[row];
    get_key_name(action->control_name, key_code);
    action->mapping_code = BUTTON;
    action->button_index = key_code;
    return true;
}

static void assign_control(void)
{
    int row = row_to_change();
    if (row == -1)
        return;
    if (config_player_index == 1 && !second_player_allowed(row))
        return;

    enable_editing(FALSE);
    bool stored = configuring_joystick()
                  ? store_joystick_capture(row, window_action_map()[row].allowed_control_types)
                  : store_keyboard_capture(row);
    if (stored)
    {
        set_control_text(row, window_action_map()[row].control_name);
        recolour_rows();
        // The control just captured is most likely still held.
        pad_bindings_changed();
    }
    enable_editing(TRUE);
    SetFocus(control(ACTION_LIST));
}

static void remove_mapping(void)
{
    int row = row_to_change();
    if (row == -1)
        return;
    action_mapping *action = &window_action_map()[row];
    action->mapping_code = MAPPING_CODE_UNMAPPED;
    action->button_index = -1;
    action->control_name[0] = '\0';
    set_control_text(row, "");
    // Rows that shared the removed control no longer conflict.
    recolour_rows();
}

// The main window is enabled first, so that it takes the activation back
// as the window goes; enabled after, the system would find no window of
// the launcher to activate and pass it to another program's.
static void destroy_config_window(void)
{
    EnableWindow(main_window, TRUE);
    DestroyWindow(config_window);
}

static void close_window(void)
{
    destroy_config_window();
    config_done = true;
    // A close that came in a sent message (a click by an accessibility
    // tool, say) leaves the loop waiting in GetMessageA: wake it.
    PostMessageA(NULL, WM_NULL, 0, 0);
}

// A key that both keyboard players use may be shared on purpose: the box
// names it, and the window closes all the same.
static void close_after_check(void)
{
    // One check at a time: a close requested again while its box is up
    // (or during a capture) is not a second check.
    if (launcher_busy())
        return;
    begin_busy();
    if (!check_mapping_conflicts(true))
    {
        if (!configuring_joystick())
            warn_of_shared_keys(config_window, config_player_index);
        close_window();
    }
    end_busy();
}

static LRESULT CALLBACK config_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_CREATE:
        return 0;

    case WM_SIZE:
        apply_layout(LOWORD(lparam), HIWORD(lparam));
        return 0;

    case WM_CLOSE:
        close_after_check();
        return 0;

    case WM_ACTIVATE:
        // Back from a box or another program, the focus is where it was;
        // the default would put it on the window itself, where no key acts.
        if (LOWORD(wparam) == WA_INACTIVE)
            remember_focus(window, &config_focus);
        else if (!HIWORD(wparam) && give_focus_back(window, &config_focus))
            return 0;
        break;

    case WM_NOTIFY:
    {
        NMHDR *header = (NMHDR *) lparam;
        if (header->code == (UINT) NM_CUSTOMDRAW && header->idFrom == (UINT_PTR) ACTION_LIST)
            return paint_rows((NMLVCUSTOMDRAW *) lparam);
        return 0;
    }

    case WM_COMMAND:
        switch (LOWORD(wparam))
        {
        case ESCAPE_COMMAND:
        case ESCAPE_ACCELERATOR:
            if (joystick_capture_running)
                capture_cancel_requested = true;
            else if (!launcher_busy())
                close_window();
            break;
        case DELETE_COMMAND:
        case REMOVE_BUTTON:
            remove_mapping();
            break;
        case ASSIGN_BUTTON:
            assign_control();
            break;
        case OK_BUTTON:
            close_after_check();
            break;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void follow_moved_map(int player_index, const GUID *from, const GUID *to)
{
    if (config_window && configuring_joystick() && player_index == config_player_index
        && guids_equal(&config_guid, from))
        config_guid = *to;
}

// ---- Opening

// Enter on a focused push button presses that button, as in a dialog box,
// rather than starting a capture for the selected row.
static bool press_focused_button(void)
{
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != config_window || !IsWindowEnabled(focus))
        return false;
    if (!(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    SendMessageA(focus, BM_CLICK, 0, 0);
    return true;
}

// One message of the window's loop: accelerators (presses only), then Tab,
// Space and the arrows as in a dialog box. Enter never reaches the dialog
// routine, which would send the window a command of its own for it.
static void dispatch_config_message(MSG *message)
{
    if (drop_held_capture_key(message))
        return;
    bool enter = message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
    if (enter && !is_key_repeat(message) && press_focused_button())
        return;
    if (!is_key_repeat(message) && TranslateAcceleratorA(config_window, config_accelerators, message))
    {
        DispatchMessageA(message);
        return;
    }
    if (enter || !IsDialogMessageA(config_window, message))
    {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
}

// True when a WM_QUIT ended the loop, with its exit code; false when the
// window was closed.
static bool run_config_loop(int *quit_code)
{
    MSG message;
    while (!config_done)
    {
        BOOL result = GetMessageA(&message, NULL, 0, 0);
        if (result <= 0)
        {
            *quit_code = result == 0 ? (int) message.wParam : 0;
            return true;
        }
        // A close sent from another thread ran inside GetMessageA: the
        // message it then gave belongs to the launcher's loop (a pad's input
        // among them), not to be dropped.
        if (config_done)
        {
            dispatch_launcher_message(&message);
            break;
        }
        dispatch_config_message(&message);
    }
    return false;
}

void run_controller_configuration(const GUID *instance_guid, int player_index)
{
    config_player_index = player_index;
    if (instance_guid)
    {
        config_guid = *instance_guid;
        config_instance_guid = &config_guid;
    }
    else
        config_instance_guid = NULL;

    if (!config_class_registered)
    {
        if (!register_window_class("CTRL_CFG_WINDOW", config_window_proc, LoadIconA(program_instance, MAKEINTRESOURCEA(IDI_GAMECFG))))
            fatal_error("Failed to register class for display window (err code = %ld)", (long) GetLastError());
        config_class_registered = true;
    }

    config_window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOOLWINDOW, "CTRL_CFG_WINDOW", "Controller Configuration",
                                    WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, CONFIG_WIDTH, CONFIG_HEIGHT,
                                    main_window, NULL, program_instance, NULL);
    if (!config_window)
        fatal_error("Failed to create main window (%ld)", (long) GetLastError());
    set_pad_window_rules(config_window, &pad_rules);
    set_shared_font(config_window);
    centre_window(config_window, CONFIG_WIDTH, CONFIG_HEIGHT);

    create_window_controls(config_window, window_controls, NUM_ELEMENTS(window_controls), __FILE__, __LINE__,
                           "window_ptr->enum_value == enum_loop");
    HWND list = control(ACTION_LIST);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LIST_EXTENDED_STYLE);

    ASSERT (current_language_string_dll_instance);
    set_control_labels(ctrl_cfg_labels, NUM_CTRL_CFG_LABELS);

    RECT client;
    GetClientRect(config_window, &client);
    apply_layout(client.right - client.left, client.bottom - client.top);

    list_class_procedure = (WNDPROC) SetWindowLongPtrA(list, GWLP_WNDPROC, (LONG_PTR) list_subclass_proc);

    insert_column(ACTION_COLUMN_WIDTH, IDS_CTRL_CFG_ACTION_COLUMN);
    insert_column(CONTROL_COLUMN_WIDTH, IDS_CTRL_CFG_CONTROL_COLUMN);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER);

    fill_list();
    // On the first row, with the focus drawn: Enter or Select at once
    // assigns to a row the player sees.
    LVITEMA first_row;
    memset(&first_row, 0, sizeof first_row);
    first_row.stateMask = first_row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM) &first_row);
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, 0);
    SendMessageA(config_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    memset(&config_focus, 0, sizeof config_focus);
    SetFocus(list);

    config_accelerators = CreateAcceleratorTableA(accelerator_entries, NUM_ELEMENTS(accelerator_entries));
    if (!config_accelerators)
        fatal_error("Failed to create keyboard accelerator");

    config_done = false;
    EnableWindow(main_window, FALSE);

    // The launcher is ending: the window goes with it, and the quit is left
    // for the main loop.
    int quit_code = 0;
    bool quit = run_config_loop(&quit_code);
    if (quit && IsWindow(config_window))
        destroy_config_window();
    forget_held_capture_key();

    DestroyAcceleratorTable(config_accelerators);
    config_accelerators = NULL;
    // The window and its controls are gone; the next opening makes new ones.
    for (window_control_struct &entry : window_controls)
        entry.hwnd = NULL;
    set_pad_window_rules(config_window, NULL);
    config_window = NULL;
    // Should the activation have left the launcher while the window was
    // open, the main window is brought back in front.
    SetForegroundWindow(main_window);
    if (quit)
        PostQuitMessage(quit_code);
}
