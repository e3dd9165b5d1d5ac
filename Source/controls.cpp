// The Controllers page: each player's controller and controller type, the
// Controller Configuration window and the default mappings; and the
// start-up of the controller subsystem.
#include "controls.h"

#include <string.h>

#include "directinput.h"

#include "control_table.h"
#include "launcher_window.h"
#include "MISC.h"
#include "boxes.h"
#include "busy.h"
#include "texts.h"
#include "files.h"
#include "ctrl_db.h"
#include "ctrl_file.h"
#include "ctrl_def.h"
#include "ctrl_cfg.h"
#include "capture_logic.h"
#include "pad_nav.h"
#include "REGISTRY.h"
#include "string_ids.h"

#define TEXT_BUFFER_SIZE 512
// A unit plugged in or out sends several notifications within a moment:
// one listing this long after the last.
#define RELIST_DELAY_MS 500

// The pads whose objects were read, so that the second player's map of a
// new pad does not open its device again.
struct read_objects
{
    GUID instance_guid;
    int readable;
    joystick_objects objects;
};
static read_objects objects_read[MAX_JOYSTICKS];
static int objects_read_count = 0;

// Axis offsets in DIJOYSTATE2, by mapping_code.
static const DWORD axis_offsets[AXIS_SLIDER_1 + 1] =
{
    DIJOFS_X, DIJOFS_Y, DIJOFS_Z, DIJOFS_RX, DIJOFS_RY, DIJOFS_RZ, DIJOFS_SLIDER(0), DIJOFS_SLIDER(1)
};

static BOOL CALLBACK note_axis(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context)
{
    joystick_objects *objects = (joystick_objects *) context;
    for (int code = AXIS_X; code <= AXIS_SLIDER_1; code++)
        if (object->dwOfs == axis_offsets[code])
            objects->axes |= 1u << code;
    return DIENUM_CONTINUE;
}

// Microsoft's way to tell a pad on an XInput driver: its device path holds
// "IG_" (Windows writes it in lower case).
static bool path_names_xinput(const WCHAR *path)
{
    for (const WCHAR *p = path; p[0] && p[1] && p[2]; p++)
        if ((p[0] == L'I' || p[0] == L'i') && (p[1] == L'G' || p[1] == L'g') && p[2] == L'_')
            return true;
    return false;
}

static int read_device_objects(const GUID *instance_guid, joystick_objects *objects)
{
    IDirectInputDevice8A *device = NULL;
    if (!directinput_object || FAILED(directinput_object->CreateDevice(*instance_guid, &device, NULL)))
        return 0;
    // Offsets in the objects are those of the data format once it is set.
    int readable = SUCCEEDED(device->SetDataFormat(&c_dfDIJoystick2))
        && SUCCEEDED(device->EnumObjects(note_axis, objects, DIDFT_AXIS));
    DIPROPGUIDANDPATH path;
    memset(&path, 0, sizeof path);
    path.diph.dwSize = sizeof path;
    path.diph.dwHeaderSize = sizeof path.diph;
    path.diph.dwHow = DIPH_DEVICE;
    if (readable && SUCCEEDED(device->GetProperty(DIPROP_GUIDANDPATH, &path.diph)))
        objects->xinput = path_names_xinput(path.wszPath);
    device->Release();
    return readable;
}

static int get_joystick_objects(const GUID *instance_guid, joystick_objects *objects)
{
    for (int i = 0; i < objects_read_count; i++)
        if (guids_equal(&objects_read[i].instance_guid, instance_guid))
        {
            *objects = objects_read[i].objects;
            return objects_read[i].readable;
        }
    memset(objects, 0, sizeof *objects);
    int readable = read_device_objects(instance_guid, objects);
    read_objects *entry = &objects_read[objects_read_count < MAX_JOYSTICKS ? objects_read_count++ : 0];
    entry->instance_guid = *instance_guid;
    entry->readable = readable;
    entry->objects = *objects;
    return readable;
}

static bool controls_class_registered = false;
// A notification came and its listing has not run yet.
static bool relisting_pending = false;
// Pad navigation looked for pads plugged in since the notification.
static bool pads_looked_for = false;
// The players whose pad a listing took away (bit 1 << player_index): on
// the keyboard now, they may share keys with the other keyboard player.
static unsigned int players_put_on_keyboard = 0;

// Each player's chosen game controller, remembered while it is away: the
// unit's instance GUID, zero for the keyboard. The game reads none of it.
static const char *const remembered_controller_names[MAX_PLAYERS] = { "Player 1 Controller", "Player 2 Controller" };
static save_data_handle sdh_player_controller[MAX_PLAYERS];
static GUID remembered_controller[MAX_PLAYERS];

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    // The labels end where the lists beside them begin: the room of their texts.
    { 3, "STATIC", "Player", 10, 10, 90, 20, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 4, "STATIC", "Controller", 10, 38, 90, 20, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 5, "STATIC", "Controller Type", 10, 66, 90, 20, WS_CHILD | WS_VISIBLE, 0, NULL },
    { 6, "COMBOBOX", "", 100, 10, 233, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, 0, NULL },
    { 7, "COMBOBOX", "", 100, 38, 233, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, WS_EX_NOPARENTNOTIFY, NULL },
    { 8, "COMBOBOX", "", 100, 66, 233, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, WS_EX_NOPARENTNOTIFY, NULL },
    { 9, "BUTTON", "Configure controls", 133, 100, 200, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
    { 10, "BUTTON", "Load Default Mapping", 133, 125, 200, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
};

const control_label controls_page_labels[] =
{
    { &window_controls[PLAYER_LABEL], IDS_CONTROLS_PLAYER },
    { &window_controls[CONTROLLER_LABEL], IDS_CONTROLS_CONTROLLER },
    { &window_controls[CONTROLLER_TYPE_LABEL], IDS_CONTROLS_CONTROLLER_TYPE },
    { &window_controls[CONFIGURE_BUTTON], IDS_CONTROLS_CONFIGURE },
    { &window_controls[LOAD_DEFAULTS_BUTTON], IDS_CONTROLS_LOAD_DEFAULTS },
};
const int NUM_CONTROLS_PAGE_LABELS = NUM_ELEMENTS(controls_page_labels);

const controller_type_text controller_type_texts[3] =
{
    { IDS_CONTROLS_JOYPAD, "Joypad" },
    { IDS_CONTROLS_JOYSTICK, "Joystick" },
    { IDS_CONTROLS_STEERING_WHEEL, "Steering Wheel" },
};

static HWND control(int index)
{
    return window_controls[index].hwnd;
}

static void add_language_string(HWND list, int id)
{
    char text[TEXT_BUFFER_SIZE];
    load_language_string(id, text, sizeof text);
    SendMessageA(list, CB_ADDSTRING, 0, (LPARAM) text);
}


// ---- Start-up

// Another map of this device than the one just made: then the device is
// known and its type is the player's choice, not the database's.
static int device_known_elsewhere(const GUID *instance_guid)
{
    int maps = 0;
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        for (joystick_action_map *map = first_joystick_action_map(player_index); map; map = map->next)
            if (guids_equal(&map->instance_guid, instance_guid))
                maps++;
    return maps > 1;
}

static BOOL CALLBACK enumerate_controller(LPCDIDEVICEINSTANCEA instance, LPVOID)
{
    if (attached_joystick_count >= MAX_JOYSTICKS)
    {
        debug_print("More than %d game controllers: \"%s\" and any further ones are left out",
                    MAX_JOYSTICKS, instance->tszProductName);
        return DIENUM_STOP;
    }
    add_attached_joystick(instance->tszProductName, &instance->guidInstance, &instance->guidProduct);
    return DIENUM_CONTINUE;
}

// Attached only: without the flag Windows also lists controllers that are
// installed but unplugged, which no player can play with.
static HRESULT enumerate_controllers(void)
{
    return directinput_object->EnumDevices(DI8DEVCLASS_GAMECTRL, enumerate_controller, NULL, DIEDFL_ATTACHEDONLY);
}

static void fill_new_maps(int player_index)
{
    int existed = 0;
    action_mapping *action_mapping_ptr = get_keyboard_action_map(player_index, &existed);
    ASSERT (action_mapping_ptr);
    if (!existed)
        load_default_mapping(action_mapping_ptr, NULL, player_index);

    for (int i = 0; i < attached_joystick_count; i++)
    {
        joystick_device *device = &attached_joysticks[i];
        // A pad plugged into another port keeps the player's bindings; an
        // open Configuration window goes on with them.
        GUID left_unit;
        if (take_map_left_behind(player_index, device, &left_unit))
        {
            follow_moved_map(player_index, &left_unit, &device->instance_guid);
            continue;
        }
        action_mapping_ptr = get_joystick_action_map(&device->instance_guid, &device->product_guid,
                                                     device->product_name, device->controller_type,
                                                     player_index, &existed, 0);
        ASSERT (action_mapping_ptr);
        if (existed)
            continue;
        int controller_type = load_joystick_default_mapping(action_mapping_ptr, &device->instance_guid,
                                                            &device->product_guid, player_index);
        // A model that the database knows (a wheel, say) gets its type with
        // its first map.
        if (controller_type >= 0 && !device_known_elsewhere(&device->instance_guid))
        {
            set_controller_type(&device->instance_guid, controller_type);
            device->controller_type = controller_type;
        }
    }
}

static void register_remembered_controllers(void)
{
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
    {
        const char *name = remembered_controller_names[player_index];
        char text[TEXT_BUFFER_SIZE] = "";
        sdh_player_controller[player_index] = get_save_data(text, name, REG_SZ, sizeof text, "");
        if (!sdh_player_controller[player_index])
            sdh_player_controller[player_index] = add_save_data(name, REG_SZ, "");
        // Anything but a GUID (a hand edit) remembers nothing; the next
        // choice replaces it.
        memset(&remembered_controller[player_index], 0, sizeof (GUID));
        parse_registry_guid(text, &remembered_controller[player_index]);
    }
}

// Gives true when the memory changed; the caller saves the settings.
static bool remember_controller(int player_index, const GUID *unit)
{
    if (guids_equal(unit, &remembered_controller[player_index]))
        return false;
    remembered_controller[player_index] = *unit;
    char text[GUID_TEXT_SIZE] = "";
    if (!guid_is_zero(unit))
        format_registry_guid(text, sizeof text, unit);
    set_save_data(sdh_player_controller[player_index], text);
    return true;
}

static bool remember_choice(int player_index)
{
    GUID unit = {};
    if (players_joystick[player_index])
        unit = players_joystick[player_index]->instance_guid;
    return remember_controller(player_index, &unit);
}

// Both players' choices after a listing, from the units their lines name.
// A player whose unit is away plays on the keyboard and its memory stays.
static bool settle_players_choices(const GUID line_guids[MAX_PLAYERS])
{
    bool remembered = false;
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
    {
        const GUID *line = &line_guids[player_index];
        joystick_device *device = settle_player_choice(player_index, line, &remembered_controller[player_index]);
        players_joystick[player_index] = device;
        if (device)
            remembered |= remember_choice(player_index);
        // A file from before the memory names a unit that is away.
        else if (!guid_is_zero(line) && guid_is_zero(&remembered_controller[player_index]))
            remembered |= remember_controller(player_index, line);
    }
    return remembered;
}

// The map that a damaged file stopped in: what the file did not provide of
// it is what a new map would get, so that no player is left without brake
// or steering.
static void default_unread_actions(void)
{
    const unread_map_actions *unread = &controller_file_unread;
    if (unread->first_action < 0)
        return;
    if (unread->joystick_map)
        load_default_actions_from(unread->joystick_map->actions, &unread->joystick_map->instance_guid,
                                  &unread->joystick_map->product_guid, unread->player_index, unread->first_action);
    else
        load_default_actions_from(get_keyboard_action_map(unread->player_index, NULL), NULL, NULL,
                                  unread->player_index, unread->first_action);
}

// The store from the file and the attached controllers, as a start finds
// them; gives whether the players' remembered controllers changed.
static bool read_store_from_file(void)
{
    int found = read_controller_data_file();
    if (found == CONTROLLER_FILE_DAMAGED)
        default_unread_actions();
    sync_maps_with_attached();
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        fill_new_maps(player_index);
    return settle_players_choices(players_line_guid);
}

typedef HRESULT (WINAPI *directinput_create_function)(HINSTANCE, DWORD, REFIID, void **, IUnknown *);

void init_controls_page(void)
{
    clear_attached_joysticks();
    init_controller_database();
    forget_unknown_axis_devices();
    register_remembered_controllers();
    objects_read_count = 0;
    set_joystick_objects_function(get_joystick_objects);

    // From the system folder by full path, never a planted dinput8.dll.
    directinput_create_function directinput_create =
        (directinput_create_function) get_system_function("dinput8.dll", "DirectInput8Create");
    HRESULT result = directinput_create
        ? directinput_create(program_instance, 0x0800, IID_IDirectInput8A, (void **) &directinput_object, NULL)
        : HRESULT_FROM_WIN32(GetLastError());
    if (FAILED(result))
        fatal_error("Failed to create DirectInput device (0x%08x)", (unsigned int) result);

    result = enumerate_controllers();
    if (FAILED(result))
        fatal_error("Failed enumerate controller devices (0x%08x)", (unsigned int) result);
    // The pads answer the boxes that the rest of the start-up may show.
    pad_devices_changed();

    // The settings are saved later in the start-up, by the language's.
    read_store_from_file();
    write_controller_data_file();
    show_queued_warnings();
}

static void refresh_controls_page(void);

// What start-up does for the controllers, with the DirectInput object that
// exists; the page shows the outcome at once.
static void relist_controllers(void)
{
    begin_busy();
    GUID line_guids[MAX_PLAYERS] = {};
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        if (players_joystick[player_index])
            line_guids[player_index] = players_joystick[player_index]->instance_guid;

    // A file changed since the launcher last read or wrote it (the player
    // restored a backup, another program wrote it) is read again, as at a
    // start, rather than written over; the store is set aside while the
    // choices still name the units listed before, for a damaged file. Not
    // under an open Controller Configuration window, which edits a map of
    // the store and writes the file when it closes, with its edits.
    bool read_again = !config_window && controller_data_file_changed();
    if (read_again)
        set_aside_controller_store();

    joystick_device listed_before[MAX_JOYSTICKS];
    int count_before = attached_joystick_count;
    memcpy(listed_before, attached_joysticks, sizeof listed_before);
    clear_attached_joysticks();
    HRESULT result = enumerate_controllers();
    if (FAILED(result))
    {
        // Nothing is known to have changed: keep what was listed.
        debug_print("Failed enumerate controller devices (0x%08x)", (unsigned int) result);
        memcpy(attached_joysticks, listed_before, sizeof listed_before);
        attached_joystick_count = count_before;
        for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
            players_joystick[player_index] = guid_is_zero(&line_guids[player_index])
                ? NULL : find_attached_joystick(&line_guids[player_index]);
        end_busy();
        return;
    }

    bool remembered;
    if (read_again)
        remembered = read_store_from_file();
    else
    {
        sync_maps_with_attached();
        for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
            fill_new_maps(player_index);
        remembered = settle_players_choices(line_guids);
    }
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        if (!guid_is_zero(&line_guids[player_index]) && !players_joystick[player_index])
            players_put_on_keyboard |= 1u << player_index;
    if (remembered)
        save_settings();
    if (!config_window)
        write_controller_data_file();
    refresh_controls_page();
    end_busy();
    pad_devices_changed();
    show_queued_warnings();
    show_unwritten_settings();
}

void on_device_change(WPARAM event)
{
    if (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE || event == DBT_DEVNODES_CHANGED)
    {
        relisting_pending = true;
        pads_looked_for = false;
        SetTimer(main_window, RELIST_TIMER_ID, RELIST_DELAY_MS, NULL);
    }
}

void run_pending_relisting(void)
{
    KillTimer(main_window, RELIST_TIMER_ID);
    if (!relisting_pending)
        return;
    relisting_pending = false;
    // Start-up lists the controllers anyway.
    if (directinput_object && controller_database_initialised)
        relist_controllers();
}

// A player put on the keyboard by an unplugged pad is told of the keys he
// now shares with the other keyboard player, as at a choice of the
// keyboard, once nothing else is up: no box, no capture, no Configuration
// window (whose closing comes back here). One notice names the keys for
// both.
static void name_keys_shared_after_unplug(void)
{
    if (!players_put_on_keyboard || launcher_busy() || config_window)
        return;
    unsigned int players = players_put_on_keyboard;
    players_put_on_keyboard = 0;
    for (int player_index = 0; player_index < MAX_PLAYERS; player_index++)
        if ((players & (1u << player_index)) && !players_joystick[player_index]
            && warn_of_shared_keys(main_window, player_index))
            break;
}

void on_relist_timer(void)
{
    // Whatever the launcher is in the middle of (start-up, a box, a
    // capture with a device of its own) ends first: the timer comes back
    // until then.
    if (!launcher_busy())
    {
        run_pending_relisting();
        name_keys_shared_after_unplug();
    }
    // Meanwhile a pad plugged in (again) can answer what is up: a player
    // whose only pad came back would be stuck on the box.
    else if (relisting_pending && !pads_looked_for)
    {
        pads_looked_for = true;
        open_pads_plugged_meanwhile();
    }
}

// ---- The page

// A file that could not be read at the start (another program held it) is
// read again before a change of the player's, which then applies to its
// bindings; the page shows them. (One that another program changed meanwhile
// is written over by the change, and kept.)
static void read_file_again_if_readable(void)
{
    if (config_window || !controller_data_file_readable_again())
        return;
    begin_busy();
    set_aside_controller_store();
    if (read_store_from_file())
        save_settings();
    write_controller_data_file();
    refresh_controls_page();
    end_busy();
    show_queued_warnings();
}

// The chosen player, or -1 when the list shows no choice (then every
// handler leaves things as they are).
static int selected_player(void)
{
    int player_index = (int) SendMessageA(control(PLAYER_LIST), CB_GETCURSEL, 0, 0);
    if (player_index == CB_ERR)
        return -1;
    ASSERT ((player_index >= 0) && (player_index < MAX_PLAYERS));
    return player_index;
}

// The controller and type lists of the player's choice. A player on the
// keyboard has no controller type: the greyed list shows none.
static void show_player_choice(int player_index)
{
    joystick_device *device = players_joystick[player_index];
    SendMessageA(control(CONTROLLER_LIST), CB_SETCURSEL, device ? device->device_index + 1 : 0, 0);
    SendMessageA(control(CONTROLLER_TYPE_LIST), CB_SETCURSEL, device ? device->controller_type : -1, 0);
    EnableWindow(control(CONTROLLER_TYPE_LIST), device != NULL);
}

// Both players on one game controller is allowed (both cars answer it),
// and named, as a shared key is; the choice stands.
static void warn_of_shared_controller(int player_index)
{
    joystick_device *device = players_joystick[player_index];
    if (!device || device != players_joystick[1 - player_index])
        return;
    char heading[TEXT_BUFFER_SIZE], kept[TEXT_BUFFER_SIZE], name[CONTROLLER_LIST_NAME_SIZE];
    load_language_string(player_index == 0 ? IDS_SHARED_PAD_PLAYER_2 : IDS_SHARED_PAD_PLAYER_1, heading,
                         sizeof heading);
    load_language_string(IDS_SHARED_PAD_KEPT, kept, sizeof kept);
    get_controller_list_name(device->device_index, name, sizeof name);
    owned_warning_box(main_window, "%s\n\n\"%s\"\n\n%s", heading, name, kept);
}

static void on_controller_selected(void)
{
    int player_index = selected_player();
    int controller_index = (int) SendMessageA(control(CONTROLLER_LIST), CB_GETCURSEL, 0, 0);
    if (player_index < 0 || controller_index == CB_ERR)
        return;
    ASSERT ((controller_index >= 0) && (controller_index < (MAX_JOYSTICKS + 1)));
    read_file_again_if_readable();
    joystick_device *previous = players_joystick[player_index];
    if (controller_index == 0)
        players_joystick[player_index] = NULL;
    else
        players_joystick[player_index] = &attached_joysticks[controller_index - 1];
    show_player_choice(player_index);
    if (remember_choice(player_index))
        save_settings();
    write_changed_controller_data_file();
    // Now both on the keyboard: keys they share are named; the choice stands.
    if (previous && !players_joystick[player_index])
        warn_of_shared_keys(main_window, player_index);
    else if (players_joystick[player_index] != previous)
        warn_of_shared_controller(player_index);
}

static void on_controller_type_selected(void)
{
    int player_index = selected_player();
    int controller_type_index = (int) SendMessageA(control(CONTROLLER_TYPE_LIST), CB_GETCURSEL, 0, 0);
    if (player_index < 0 || controller_type_index == CB_ERR)
        return;
    ASSERT ((controller_type_index >= CONTROLLER_TYPE_KEYBOARD) && (controller_type_index <= CONTROLLER_TYPE_STEERING_WHEEL));
    ASSERT (players_joystick [player_index]);
    joystick_device *device = players_joystick[player_index];
    set_controller_type(&device->instance_guid, controller_type_index);
    device->controller_type = controller_type_index;
    write_changed_controller_data_file();
}

static void on_configure(void)
{
    int player_index = selected_player();
    if (player_index < 0)
        return;
    read_file_again_if_readable();
    joystick_device *device = players_joystick[player_index];
    run_controller_configuration(device ? &device->instance_guid : NULL, player_index);
    write_changed_controller_data_file();
    name_keys_shared_after_unplug();
}

// Bindings only: the controller type is the player's own choice in the
// type list and is shared by both players' maps of the device.
static void on_load_defaults(void)
{
    int player_index = selected_player();
    if (player_index < 0)
        return;
    read_file_again_if_readable();
    joystick_device *device = players_joystick[player_index];
    if (device)
    {
        action_mapping *action_mapping_ptr =
            get_joystick_action_map(&device->instance_guid, &device->product_guid, device->product_name,
                                    device->controller_type, player_index, NULL, 0);
        load_joystick_default_mapping(action_mapping_ptr, &device->instance_guid, &device->product_guid,
                                      player_index);
    }
    else
        load_default_mapping(get_keyboard_action_map(player_index, NULL), NULL, player_index);
    // The box says the defaults are loaded: they are kept even when the
    // player quits right after.
    write_changed_controller_data_file();

    char text[TEXT_BUFFER_SIZE];
    load_language_string(IDS_CONTROLS_DEFAULTS_LOADED, text, sizeof text);
    show_message_box(main_window, text, "", MB_OK | MB_ICONINFORMATION);
}

static LRESULT CALLBACK controls_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_COMMAND)
        return DefWindowProcA(window, message, wparam, lparam);

    int notification = HIWORD(wparam);
    switch (LOWORD(wparam))
    {
    case PLAYER_LIST:
        if (notification == CBN_SELCHANGE && selected_player() >= 0)
            show_player_choice(selected_player());
        break;
    case CONTROLLER_LIST:
        if (notification == CBN_SELCHANGE)
            on_controller_selected();
        break;
    case CONTROLLER_TYPE_LIST:
        if (notification == CBN_SELCHANGE)
            on_controller_type_selected();
        break;
    case CONFIGURE_BUTTON:
        on_configure();
        break;
    case LOAD_DEFAULTS_BUTTON:
        on_load_defaults();
        break;
    }
    return 0;
}

HWND create_controls_page(HWND parent)
{
    return CREATE_PAGE_WINDOW(parent, CONTROLS_PAGE_CLASS, controls_page_proc, &controls_class_registered, "controls", window_controls);
}

static void fill_controller_list(void)
{
    HWND controller_list = control(CONTROLLER_LIST);
    SendMessageA(controller_list, CB_RESETCONTENT, 0, 0);
    add_language_string(controller_list, IDS_CONTROLS_KEYBOARD);
    for (int i = 0; i < attached_joystick_count; i++)
    {
        char name[CONTROLLER_LIST_NAME_SIZE];
        get_controller_list_name(i, name, sizeof name);
        SendMessageA(controller_list, CB_ADDSTRING, 0, (LPARAM) name);
    }
}

static void refresh_controls_page(void)
{
    if (!current_tab_page || current_tab_page->create != create_controls_page || !current_tab_page->hwnd)
        return;
    // A list open now shows what the listing replaces: it closes, and the
    // player opens it again on the new entries.
    for (int list = PLAYER_LIST; list <= CONTROLLER_TYPE_LIST; list++)
        if (SendMessageA(control(list), CB_GETDROPPEDSTATE, 0, 0))
            SendMessageA(control(list), CB_SHOWDROPDOWN, FALSE, 0);
    fill_controller_list();
    int player_index = selected_player();
    if (player_index >= 0)
        show_player_choice(player_index);
}

void fill_controls_page(void)
{
    HWND player_list = control(PLAYER_LIST);
    add_language_string(player_list, IDS_CONTROLS_PLAYER_1);
    add_language_string(player_list, IDS_CONTROLS_PLAYER_2);
    SendMessageA(player_list, CB_SETCURSEL, 0, 0);

    fill_controller_list();

    HWND type_list = control(CONTROLLER_TYPE_LIST);
    for (const controller_type_text &type : controller_type_texts)
        SendMessageA(type_list, CB_ADDSTRING, 0, (LPARAM) type.english);
    show_player_choice(0);

    ASSERT (current_language_string_dll_instance);
    set_control_labels(controls_page_labels, NUM_CONTROLS_PAGE_LABELS);

    int selection = (int) SendMessageA(type_list, CB_GETCURSEL, 0, 0);
    SendMessageA(type_list, CB_RESETCONTENT, 0, 0);
    for (const controller_type_text &type : controller_type_texts)
        add_language_string(type_list, type.string_id);
    SendMessageA(type_list, CB_SETCURSEL, selection, 0);
}
