// Entry point, start-up and shutdown; the main window, its control table,
// its procedure and the message loop.
#include "main.h"

#include <commctrl.h>
#include <dbt.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "busy.h"
#include "texts.h"
#include "files.h"
#include "font.h"
#include "ctrl_file.h"
#include "REGISTRY.h"
#include "bitmap.h"
#include "DIRECTX.h"
#include "controls.h"
#include "LANGUAGE.h"
#include "ctrl_cfg.h"
#include "pad_nav.h"
#include "control_table.h"
#include "focus_keeping.h"
#include "launcher_window.h"
#include "one_launcher.h"
#include "tab_pages.h"
#include "run_game.h"
#include "picture_ids.h"
#include "string_ids.h"

HWND run_game_button = NULL;

static bool main_class_registered = false;

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    // No text: accessibility tools read it as the control's name. It takes
    // the focus (a click on a tab, Up from a page with a pad) and draws it.
    { 3, "SysTabControl32", "", 5, 5, 360, 180, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_HOTTRACK, WS_EX_NOPARENTNOTIFY | WS_EX_CONTROLPARENT, NULL },
    { 4, "BUTTON", "OK", 370, 26, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, NULL },
    { 5, "BUTTON", RUN_GAME_TEXT, 370, 50, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
};

// Where the focus was when the main window last lost the activation (to a
// message box, the Controller Configuration window or another program).
static focus_place main_focus = {};

// Gives the focus back where it was before the main window was deactivated
// (to the control nearest to it when that one is gone or greyed), or to the
// open page; false when there is nothing to give it to yet (start-up).
static bool restore_focus(void)
{
    if (give_focus_back(main_window, &main_focus))
        return true;
    HWND target = current_tab_page && current_tab_page->hwnd ? first_focus_control(current_tab_page) : NULL;
    if (!target)
        target = main_tab_control;
    if (!target)
        return false;
    SetFocus(target);
    return true;
}

// A control that has the focus and is greyed, hidden or destroyed leaves
// it with nothing (or with the window it is in, which keys do not move
// from): the keys would do nothing at all. Seen as the focus goes, the
// control and its place are kept, and once the change that took it is over
// the focus goes to the nearest control that can take it, unless another
// took it meanwhile.
#define WM_FOCUS_LOST (WM_APP + 16)
static HHOOK focus_hook = NULL;
static HWND focus_lost_in = NULL;
static HWND focus_lost_to = NULL;
static focus_place focus_lost = {};

static LRESULT CALLBACK watch_focus(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_SETFOCUS && lparam)
    {
        HWND to = (HWND) wparam, from = (HWND) lparam;
        HWND top = GetAncestor(from, GA_ROOT);
        // Greyed or hidden already (a window that goes is hidden first); a
        // focus given on purpose to a window the control is in (a click on
        // the tab strip above the page) is not lost.
        if (top && from != top && (top == main_window || top == config_window) && (!to || IsChild(to, from))
            && !control_takes_focus(top, from))
        {
            focus_lost_in = top;
            focus_lost_to = to;
            focus_lost.control = from;
            GetWindowRect(from, &focus_lost.rect);
            PostMessageA(main_window, WM_FOCUS_LOST, 0, 0);
        }
    }
    return CallNextHookEx(focus_hook, code, wparam, lparam);
}

static void hand_on_lost_focus(void)
{
    HWND top = focus_lost_in;
    focus_lost_in = NULL;
    // Not in front (a box, another program): its activation gives the focus
    // back.
    if (!top || !IsWindow(top) || GetActiveWindow() != top || GetFocus() != focus_lost_to
        || control_takes_focus(top, focus_lost.control))
        return;
    HWND target = nearest_focus_control(top, &focus_lost.rect);
    if (target)
        SetFocus(target);
}

static void watch_focus_changes(void)
{
    focus_hook = SetWindowsHookExA(WH_CBT, watch_focus, NULL, GetCurrentThreadId());
    if (!focus_hook)
        debug_print("Failed to watch the focus (%ld)", (long) GetLastError());
}

// The focused control is a drop-down list that is open: Escape closes the
// list, not the launcher.
static bool drop_down_list_open(void)
{
    HWND focus = GetFocus();
    for (HWND window = focus; window && IsChild(main_window, window); window = GetParent(window))
    {
        char class_name[16];
        if (GetClassNameA(window, class_name, sizeof class_name) && lstrcmpiA(class_name, "ComboBox") == 0)
            return SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

// The shell's part as the launcher closes: the file names what is attached
// by the time the game reads it, and a second start no longer brings this
// one forward.
static void before_launcher_closes(void)
{
    run_pending_relisting();
    set_launcher_closing();
}

// A page chosen while the launcher is busy (a key typed as a box goes, an
// automation or accessibility tool's choice) opens once it is idle; so
// does one chosen while the Controller Configuration window, which the
// Controllers page opened, is open.
#define PAGE_TIMER_ID 2
static bool page_change_waits(void)
{
    return launcher_busy() || config_window || !current_tab_page;
}

static LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT answer;
    if (answer_launcher_question(message, &answer))
        return answer;
    switch (message)
    {
    case WM_ACTIVATE:
        // Without this the focus is left on the main window itself (or on
        // nothing) once a box closes, instead of on the control that had it.
        if (LOWORD(wparam) == WA_INACTIVE)
            remember_focus(window, &main_focus);
        else if (!HIWORD(wparam) && restore_focus())
            return 0;
        break;

    case WM_ACTIVATEAPP:
        pad_activation_changed();
        break;

    case WM_NOTIFY:
        if (((NMHDR *) lparam)->code == (UINT) TCN_SELCHANGE)
        {
            if (page_change_waits())
                SetTimer(main_window, PAGE_TIMER_ID, 50, NULL);
            else
                open_chosen_tab();
        }
        return 0;

    case WM_KEYDOWN:
        if (wparam == VK_ESCAPE)
        {
            // A repeat is the key held since it closed another window (the
            // Controller Configuration window, a list): not a press here.
            if (!(lparam & (1 << 30)) && !drop_down_list_open() && !launcher_busy())
                close_launcher();
        }
        // Ctrl as it was when the key was pressed: read late (a busy
        // machine, a box just closed), the moment's state may have let go.
        else if (wparam == VK_PRIOR && (GetKeyState(VK_CONTROL) & 0x8000))
        {
            debug_print("received control and VK_PRIOR");
            change_page_by(-1);
        }
        else if (wparam == VK_NEXT && (GetKeyState(VK_CONTROL) & 0x8000))
        {
            debug_print("received control and VK_NEXT");
            change_page_by(1);
        }
        return 0;

    case WM_CLOSE:
        // A box or a capture is answered first; a close asked for again
        // meanwhile is not a second one.
        if (launcher_busy())
            return 0;
        // The Controller Configuration window closes first, as its close box
        // does; while it stays (a shared control, a capture) so does the
        // launcher.
        if (config_window)
            SendMessageA(config_window, WM_CLOSE, 0, 0);
        if (!config_window || config_done)
            close_launcher();
        return 0;

    case WM_DEVICECHANGE:
        on_device_change(wparam);
        return TRUE;

    case WM_FOCUS_LOST:
        hand_on_lost_focus();
        return 0;

    case WM_TIMER:
        if (wparam == PAGE_TIMER_ID)
        {
            if (!page_change_waits())
            {
                KillTimer(main_window, PAGE_TIMER_ID);
                open_chosen_tab();
            }
            return 0;
        }
        if (wparam == RELIST_TIMER_ID)
        {
            on_relist_timer();
            return 0;
        }
        break;

    case DM_GETDEFID:
        // Enter presses the button named here, "OK", drawn as the default;
        // otherwise the dialog routine sends IDOK, which no control has.
        return MAKELRESULT(MAIN_OK_BUTTON, DC_HASDEFID);

    case WM_COMMAND:
        // Pressed from outside while a box is up: the box is answered first;
        // while the Controller Configuration window is open, the window,
        // whose edits reach the file only as it closes.
        if (launcher_busy() || config_window)
            return 0;
        switch (LOWORD(wparam))
        {
        case MAIN_OK_BUTTON:
            run_pending_relisting();
            save_settings_at_close();
            close_launcher();
            break;
        case MAIN_RUN_GAME_BUTTON:
            run_game();
            break;
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Game controllers come and go: HID interface arrivals and removals reach
// the main window (some pads only cause DBT_DEVNODES_CHANGED, which every
// top-level window gets anyway).
static void register_device_notifications(void)
{
    // The HID device interface class.
    static const GUID hid_interface_class =
        { 0x4D1E55B2, 0xF16F, 0x11CF, { 0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30 } };
    DEV_BROADCAST_DEVICEINTERFACE_A filter;
    memset(&filter, 0, sizeof filter);
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = hid_interface_class;
    if (!RegisterDeviceNotificationA(main_window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE))
        debug_print("Failed to register for device notifications (%ld)", (long) GetLastError());
}

static HWND shown_page_window(void)
{
    return current_tab_page ? current_tab_page->hwnd : NULL;
}

// The pads' devices belong to the main window; Select on the tab strip
// goes into the page.
static const pad_window_rules main_pad_rules = { true, 0, 0, 0, 0, false, shown_page_window };

// A text that is there already is left alone: at start-up in English all
// of them are, and each new one lays out or redraws its window at once.
static void set_window_text_if_new(HWND window, const char *text)
{
    char shown[512];
    shown[0] = '\0';
    GetWindowTextA(window, shown, sizeof shown);
    if (strcmp(shown, text) != 0)
        SetWindowTextA(window, text);
}

// The main window in the language of the string library just loaded.
static void relabel_main_window(void)
{
    relabel_tabs();

    char run_game_text[256];
    load_language_string(IDS_MAIN_RUN_GAME, run_game_text, sizeof run_game_text);
    set_window_text_if_new(run_game_button, run_game_text);

    if (main_window)
    {
        char caption[512];
        load_language_string(IDS_MAIN_CAPTION, caption, sizeof caption);
        set_window_text_if_new(main_window, caption);
    }
}

void create_main_window(void)
{
    set_launcher_closing_function(before_launcher_closes);
    set_main_window_relabelling(relabel_main_window);
    if (!main_class_registered)
    {
        // No small icon of its own: the system takes it from its icon.
        if (!register_window_class("Main Window", main_window_proc, LoadIconA(program_instance, MAKEINTRESOURCEA(IDI_GAMECFG))))
            fatal_error("Failed to register class for display window (err code = %ld)", (long) GetLastError());
        main_class_registered = true;
    }

    // Hidden until it is complete (show_main_window): start-up goes on
    // beside Direct3D's listing, whose failure box comes before any window.
    main_window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOOLWINDOW, "Main Window", MAIN_WINDOW_CAPTION,
                                  WS_CAPTION | WS_SYSMENU, 0, 0, 460, 215,
                                  NULL, NULL, program_instance, NULL);
    if (!main_window)
        fatal_error("Failed to create main window (%ld)", (long) GetLastError());
    set_pad_window_rules(main_window, &main_pad_rules);
    mark_launcher_window(main_window);
    set_shared_font(main_window);

    centre_window(main_window, 460, 215);
    register_device_notifications();

    CREATE_WINDOW_CONTROLS(main_window, window_controls);
    main_tab_control = window_controls[MAIN_TAB_CONTROL].hwnd;
    run_game_button = window_controls[MAIN_RUN_GAME_BUTTON].hwnd;

    insert_tab_pages();
}

// Once, when start-up has made it whole, or before a box of start-up, which
// it stands behind as far as it is made.
static void show_main_window(void)
{
    // As the window's style would have shown it at its creation.
    if (main_window && !IsWindowVisible(main_window))
        ShowWindow(main_window, SW_SHOW);
}

void start_launcher(HINSTANCE instance)
{
    // Nothing that arrives in a start-up box's loop acts on a launcher
    // that is only half made.
    begin_busy();
    // A fatal error from here on closes the page and frees the lists first.
    set_shut_down_function(shut_down_launcher);
    // Beside everything up to the first reader of the adapter table; its
    // failure is the first box of all, and comes before anything is
    // written, as when it ran first.
    start_graphics_enumeration();
    set_start_up_gate(take_graphics_devices);
    set_before_box_function(show_main_window);
    // comctl32.dll is not among the libraries that Windows always takes
    // from the system folder: by full path, as the DirectX ones.
    typedef void (WINAPI *init_common_controls_function)(void);
    init_common_controls_function init_common_controls =
        (init_common_controls_function) get_system_function("comctl32.dll", "InitCommonControls");
    if (init_common_controls)
        init_common_controls();
    program_instance = instance;
    watch_focus_changes();
    load_settings();
    load_box_language();
    for (int i = 0; i < NUM_TAB_PAGES; i++)
        tab_pages[i].index = i;
    create_main_window();
    logo_bitmap = load_bitmap_data(main_window, program_instance, "cfg_logo.dll", IDB_LOGO, -1, 323, 78);
    speaker_bitmap = load_bitmap_data(main_window, program_instance, NULL, IDB_SPEAKER, IDB_SPEAKER_MASK, 150, 120);
    set_start_up_gate(NULL);
    set_before_box_function(NULL);
    take_graphics_devices();
    show_main_window();
    end_busy();
    // The start-up's saves that the registry did not take, in one box.
    show_unwritten_settings();
}

int run_message_loop(void)
{
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
        dispatch_launcher_message(&message);
    set_launcher_closing();
    // However the loop ended, the file names what is attached, and a write
    // that failed is tried once more.
    run_pending_relisting();
    write_due_controller_data_file(0);
    return 0;
}

void shut_down_launcher(void)
{
    if (current_tab_page)
        close_tab_page();
    free_save_data();
    free_bitmap_data();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (another_launcher_running())
        return 0;
    start_pad_navigation();
    start_launcher(instance);
    run_message_loop();
    stop_pad_navigation();
    shut_down_launcher();
    return 0;
}
