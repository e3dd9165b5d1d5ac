// Entry point, start-up and shutdown; the main window, its control table
// and the tab page protocol.
#include "main.h"

#include <commctrl.h>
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
#include "display.h"
#include "AUDIO.h"
#include "DETAIL.h"
#include "controls.h"
#include "LANGUAGE.h"
#include "ctrl_cfg.h"
#include "pad_nav.h"
#include "picture_ids.h"
#include "string_ids.h"

HINSTANCE program_instance = NULL;
HWND main_window = NULL;
HWND main_tab_control = NULL;
HWND run_game_button = NULL;
tab_page_struct *current_tab_page = NULL;

static bool main_class_registered = false;

// One launcher per session: a second one would keep its own copy of the
// settings and bindings and write it over the first one's.
static const char LAUNCHER_MUTEX_NAME[] = "Local\\Ostrelle Game Configuration";
// Marks the launcher's main window, which a second start looks for: the
// class name is common and the caption follows the language.
static const char LAUNCHER_WINDOW_PROPERTY[] = "Ostrelle Game Configuration";
// A second start asks the first one with this message whether it is open
// (its loop running, not closing); only then is the answer this.
static const char LAUNCHER_QUERY_MESSAGE[] = "Ostrelle Game Configuration: open?";
#define LAUNCHER_OPEN_ANSWER 0x4F50454E
static UINT launcher_query_message = 0;
// Then it asks which of its windows to bring forward: the answer is a
// window handle.
static const char LAUNCHER_FRONT_MESSAGE[] = "Ostrelle Game Configuration: front?";
static UINT launcher_front_message = 0;
// How long a second start waits for a first one that is starting, closing
// or gone to answer or to end, and how long for one answer.
static const DWORD LAUNCHER_END_WAIT_MS = 10000;
static const UINT LAUNCHER_ANSWER_WAIT_MS = 500;
// From the first close request on, a second start waits for this launcher
// to end instead of bringing it forward.
static bool launcher_closing = false;

static window_control_struct window_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    // No text: accessibility tools read it as the control's name. It takes
    // the focus (a click on a tab, Up from a page with a pad) and draws it.
    { 3, "SysTabControl32", "", 5, 5, 360, 180, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_HOTTRACK, WS_EX_NOPARENTNOTIFY | WS_EX_CONTROLPARENT, NULL },
    { 4, "BUTTON", "OK", 370, 26, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, NULL },
    { 5, "BUTTON", RUN_GAME_TEXT, 370, 50, 80, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, NULL },
};

tab_page_struct tab_pages[] =
{
    { 0, "Display", NULL, create_display_page, fill_display_page, init_display_page, NULL,
      DISPLAY_PAGE_CLASS, IDS_TAB_DISPLAY, DISPLAY_ADAPTER_LIST, display_page_labels, &NUM_DISPLAY_PAGE_LABELS },
    { 0, "Audio", NULL, create_audio_page, fill_audio_page, enumerate_sound_devices, NULL,
      AUDIO_PAGE_CLASS, IDS_TAB_AUDIO, AUDIO_DEVICE_LIST, audio_page_labels, &NUM_AUDIO_PAGE_LABELS },
    { 0, "Detail Level", NULL, create_detail_page, fill_detail_page, init_detail_page, NULL,
      DETAIL_PAGE_CLASS, IDS_TAB_DETAIL, DETAIL_TOGGLE_LIST, detail_page_labels, &NUM_DETAIL_PAGE_LABELS },
    { 0, "Controllers", NULL, create_controls_page, fill_controls_page, init_controls_page, NULL,
      CONTROLS_PAGE_CLASS, IDS_TAB_CONTROLLERS, PLAYER_LIST, controls_page_labels, &NUM_CONTROLS_PAGE_LABELS },
    { 0, "Language Selection", NULL, create_language_page, fill_language_page, init_language, NULL,
      LANGUAGE_PAGE_CLASS, IDS_TAB_LANGUAGE, LANGUAGE_LIST, NULL, NULL },
};
static_assert(NUM_ELEMENTS(tab_pages) == NUM_TAB_PAGES, "tab_pages needs one row per page: NUM_TAB_PAGES in main.h counts them");

bool register_window_class(const char *class_name, WNDPROC window_procedure, HICON icon)
{
    WNDCLASSEXA window_class;
    memset(&window_class, 0, sizeof window_class);
    window_class.cbSize = sizeof window_class;
    window_class.style = 0;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = program_instance;
    window_class.hIcon = icon;
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = class_name;
    return RegisterClassExA(&window_class) != 0;
}

void centre_window(HWND window, int width, int height)
{
    HDC dc = GetDC(window);
    int screen_width = GetDeviceCaps(dc, HORZRES);
    int screen_height = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);
    WINDOWPLACEMENT placement;
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    placement.rcNormalPosition.left = screen_width / 2 - width / 2;
    placement.rcNormalPosition.top = screen_height / 2 - height / 2;
    placement.rcNormalPosition.right = placement.rcNormalPosition.left + width;
    placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + height;
    // A hidden window stays hidden.
    if (!IsWindowVisible(window))
        placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
}

void create_window_controls(HWND parent, window_control_struct *controls, int count,
                            const char *source_path, int line, const char *assertion_text)
{
    for (int enum_loop = 0; enum_loop < count; enum_loop++)
    {
        window_control_struct *control = &controls[enum_loop];
        if (control->enum_value != enum_loop)
            report_assertion(assertion_text, source_path, line);
        control->hwnd = CreateWindowExA(control->ex_style, control->class_name, control->text,
                                        control->style, control->x, control->y,
                                        control->width, control->height, parent,
                                        (HMENU) (INT_PTR) enum_loop, program_instance, NULL);
        if (!control->hwnd)
            fatal_error("Failed to create %s windows control (control index = %d)(%ld)",
                        source_path, enum_loop, (long) GetLastError());
        set_shared_font(control->hwnd);
    }
}

void set_control_labels(const control_label *labels, int count)
{
    for (int i = 0; i < count; i++)
    {
        char text[512];
        load_language_string(labels[i].string_id, text, sizeof text);
        SetWindowTextA(labels[i].control->hwnd, text);
    }
}

HWND create_page_window(HWND parent, const char *class_name, WNDPROC window_procedure,
                        bool *class_registered, const char *page_word,
                        window_control_struct *controls, int count,
                        const char *source_path, int line)
{
    ASSERT (parent);
    if (!*class_registered)
    {
        if (!register_window_class(class_name, window_procedure, NULL))
            fatal_error("Failed to register class for %s window (err code = %ld)", page_word, (long) GetLastError());
        *class_registered = true;
    }
    HWND page = CreateWindowExA(WS_EX_CONTROLPARENT, class_name, "", PAGE_WINDOW_STYLE, 10, 25, 345, 145,
                                parent, NULL, program_instance, NULL);
    if (!page)
        fatal_error("Failed to create %s window (%ld)", page_word, (long) GetLastError());
    set_shared_font(page);
    create_window_controls(page, controls, count, source_path, line);
    return page;
}

static void close_launcher(void);

LRESULT escape_or_close_ends_launcher(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        // A repeat is the key held since it closed another window.
        if (wparam == VK_ESCAPE && !(lparam & (1 << 30)) && !launcher_busy())
            close_launcher();
        return 0;
    case WM_CLOSE:
        if (!launcher_busy())
            close_launcher();
        return 0;
    }
    return DefWindowProcA(page, message, wparam, lparam);
}

static bool can_take_focus(HWND page, HWND control)
{
    return control && IsChild(page, control) && IsWindowVisible(control) && IsWindowEnabled(control);
}

// The open page's first control, or the first that Tab stops at while that
// one cannot take the focus; NULL when there is none.
static HWND first_focus_control(const tab_page_struct *row)
{
    HWND first = GetDlgItem(row->hwnd, row->first_control);
    if (!can_take_focus(row->hwnd, first))
        first = GetNextDlgTabItem(row->hwnd, NULL, FALSE);
    return can_take_focus(row->hwnd, first) ? first : NULL;
}

void open_tab_page(int index)
{
    ASSERT (current_tab_page == NULL);
    current_tab_page = &tab_pages[index];
    current_tab_page->hwnd = current_tab_page->create(main_tab_control);
    if (current_tab_page->on_created)
        current_tab_page->on_created();
    // A pad changing pages on the focused tab strip keeps the focus there.
    // A main window that start-up has not shown yet is not made active
    // while hidden: its activation at the showing gives the focus.
    HWND first = first_focus_control(current_tab_page);
    if (first && GetFocus() != main_tab_control && IsWindowVisible(main_window))
        SetFocus(first);
}

void close_tab_page(void)
{
    ASSERT (current_tab_page);
    if (current_tab_page->on_destroy)
        current_tab_page->on_destroy();
    // A page whose creation stopped with a fatal error has no window yet.
    if (current_tab_page->hwnd && !DestroyWindow(current_tab_page->hwnd))
        fatal_error("Failed to destroy window (%ld)", (long) GetLastError());
    current_tab_page->hwnd = NULL;
    current_tab_page = NULL;
}

// The tab control's own padding, as wide as the labels leave room for,
// and the room its selected tab takes beyond its neighbours.
#define DEFAULT_TAB_PADDING 6
#define VERTICAL_TAB_PADDING 3
#define SELECTED_TAB_ROOM 4

void fit_tab_labels(HWND tab_control)
{
    int count = (int) SendMessageA(tab_control, TCM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return;
    RECT client;
    GetClientRect(tab_control, &client);
    // Short labels ("Audio") need not take the control's default minimum.
    SendMessageA(tab_control, TCM_SETMINTABWIDTH, 0, 1);
    HFONT font = (HFONT) SendMessageA(tab_control, WM_GETFONT, 0, 0);
    for (int padding = DEFAULT_TAB_PADDING; padding >= 0; padding--)
    {
        SendMessageA(tab_control, TCM_SETPADDING, 0, MAKELPARAM(padding, VERTICAL_TAB_PADDING));
        // The tabs are measured again for a new font only.
        SendMessageA(tab_control, WM_SETFONT, (WPARAM) font, FALSE);
        // Both ends shown: with the last tab open, a strip too wide is
        // scrolled so that the last one ends inside and the first is out of
        // sight.
        RECT first, last;
        if (SendMessageA(tab_control, TCM_GETITEMRECT, 0, (LPARAM) &first) && first.left >= 0
            && SendMessageA(tab_control, TCM_GETITEMRECT, count - 1, (LPARAM) &last)
            && last.right + SELECTED_TAB_ROOM <= client.right)
            break;
    }
}

void insert_tab_pages(void)
{
    SendMessageA(main_tab_control, CCM_SETUNICODEFORMAT, 1, 0);
    // The Language Selection page's set-up labels the tabs that exist when
    // it runs; a tab inserted after it is labelled once the last is in.
    bool tab_after_language = false;
    for (int i = 0; i < NUM_TAB_PAGES; i++)
    {
        TCITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = TCIF_TEXT;
        item.pszText = tab_pages[i].name;
        SendMessageA(main_tab_control, TCM_INSERTITEMA, i, (LPARAM) &item);
        if (current_language_string_dll_instance)
            tab_after_language = true;
        if (tab_pages[i].on_inserted)
            tab_pages[i].on_inserted();
    }
    if (tab_after_language)
        refresh_main_window_texts();
    ASSERT (current_tab_page == NULL);
    open_tab_page(0);
}

static void change_page_by(int step)
{
    // From the tab shown: a page chosen during a box opens after it.
    int index = (int) SendMessageA(main_tab_control, TCM_GETCURSEL, 0, 0) + step;
    if (index < 0)
        index = 0;
    if (index > NUM_TAB_PAGES - 1)
        index = NUM_TAB_PAGES - 1;
    if (step > 0)
        debug_print("current_tab_page_index = %d", index);
    SendMessageA(main_tab_control, TCM_SETCURFOCUS, index, 0);
}

static void run_game(void)
{
    // The game reads the file: it names what is attached, and holds what
    // the player sees, or he is told that it does not.
    run_pending_relisting();
    write_due_controller_data_file(1);
    save_settings();
    char path[MAX_PATH];
    get_launcher_file_path("..\\trundle.exe", path, sizeof path);
    // The game's working folder is the launcher's own, as in a normal
    // start, whatever folder the launcher was started in.
    char folder[MAX_PATH];
    get_launcher_file_path("", folder, sizeof folder);
    // Looked up when it is needed: imported, shell32 and the libraries it
    // brings would be loaded before the launcher's first line runs.
    typedef HINSTANCE (WINAPI *shell_execute_function)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    shell_execute_function shell_execute =
        (shell_execute_function) get_system_function("shell32.dll", "ShellExecuteA");
    HINSTANCE result = shell_execute ? shell_execute(NULL, NULL, path, NULL, folder, SW_SHOW) : NULL;
    if ((INT_PTR) result <= 32)
        show_message_box(main_window, RUN_GAME_FAILED_TEXT, NULL, MB_ICONWARNING);
}

// ---- The focus, always on a control that can take it

// A control of top that can have the focus: shown, and neither it nor a
// window it is in greyed.
static bool control_takes_focus(HWND top, HWND control)
{
    if (!control || !IsWindow(control) || !IsChild(top, control) || !IsWindowVisible(control))
        return false;
    for (HWND window = control; window && window != top; window = GetParent(window))
        if (!IsWindowEnabled(window))
            return false;
    return true;
}

struct nearest_search
{
    HWND top;
    RECT from;
    HWND found;
    long long gap;
    long long offset;
};

static long long square(long long value)
{
    return value * value;
}

static BOOL CALLBACK consider_nearer(HWND window, LPARAM lparam)
{
    nearest_search *search = (nearest_search *) lparam;
    RECT rect;
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_TABSTOP) || !control_takes_focus(search->top, window)
        || !GetWindowRect(window, &rect))
        return TRUE;
    // By the gap between the two, then by how far apart their centres lie.
    const RECT &from = search->from;
    long long dx = rect.left > from.right ? rect.left - from.right : from.left > rect.right ? from.left - rect.right : 0;
    long long dy = rect.top > from.bottom ? rect.top - from.bottom : from.top > rect.bottom ? from.top - rect.bottom : 0;
    long long gap = square(dx) + square(dy);
    long long offset = square((rect.left + rect.right) - (from.left + from.right))
                       + square((rect.top + rect.bottom) - (from.top + from.bottom));
    if (!search->found || gap < search->gap || (gap == search->gap && offset < search->offset))
    {
        search->found = window;
        search->gap = gap;
        search->offset = offset;
    }
    return TRUE;
}

// The control of top nearest to a place on the screen that Tab stops at
// and that can take the focus; NULL when there is none.
static HWND nearest_focus_control(HWND top, const RECT *place)
{
    nearest_search search;
    memset(&search, 0, sizeof search);
    search.top = top;
    search.from = *place;
    EnumChildWindows(top, consider_nearer, (LPARAM) &search);
    return search.found;
}

void remember_focus(HWND top, focus_place *place)
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(top, focus))
        return;
    place->control = focus;
    GetWindowRect(focus, &place->rect);
}

bool give_focus_back(HWND top, const focus_place *place)
{
    HWND target = NULL;
    if (control_takes_focus(top, place->control))
        target = place->control;
    else if (place->control)
        target = nearest_focus_control(top, &place->rect);
    if (!target)
        return false;
    SetFocus(target);
    return true;
}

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

static void close_launcher(void)
{
    run_pending_relisting();
    launcher_closing = true;
    PostQuitMessage(0);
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

static void open_chosen_tab(void)
{
    int index = (int) SendMessageA(main_tab_control, TCM_GETCURSEL, 0, 0);
    if (index < 0 || index >= NUM_TAB_PAGES || index == current_tab_page->index)
        return;
    close_tab_page();
    open_tab_page(index);
}

static BOOL CALLBACK find_box_up(HWND window, LPARAM lparam)
{
    char class_name[16];
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) || !GetClassNameA(window, class_name, sizeof class_name)
        || strcmp(class_name, "#32770") != 0)
        return TRUE;
    *(HWND *) lparam = window;
    return FALSE;
}

// What the player can answer now: the box that is up (the others it
// disabled), else the Controller Configuration window when it takes input,
// else the main window. The boxes have no owner: bringing the main window
// forward would put them behind it.
static HWND answerable_window(void)
{
    HWND box = NULL;
    EnumThreadWindows(GetCurrentThreadId(), find_box_up, (LPARAM) &box);
    if (box)
        return box;
    if (config_window && IsWindowVisible(config_window) && IsWindowEnabled(config_window))
        return config_window;
    return main_window;
}

static LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == launcher_query_message && launcher_query_message)
        return launcher_closing ? 0 : LAUNCHER_OPEN_ANSWER;
    if (message == launcher_front_message && launcher_front_message)
        return (LRESULT) answerable_window();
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

void create_main_window(void)
{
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
    SetPropA(main_window, LAUNCHER_WINDOW_PROPERTY, (HANDLE) 1);
    launcher_query_message = RegisterWindowMessageA(LAUNCHER_QUERY_MESSAGE);
    launcher_front_message = RegisterWindowMessageA(LAUNCHER_FRONT_MESSAGE);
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

// Enter on a push button that has the focus presses that button, as in a
// dialog box; the dialog routine would press the default button, "OK",
// and close the launcher instead.
static bool press_focused_push_button(void)
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(main_window, focus) || !IsWindowEnabled(focus))
        return false;
    if (!(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        return false;
    SendMessageA(focus, BM_CLICK, 0, 0);
    return true;
}

// Tab on the tab strip goes into the page below it, as in a property
// sheet; the dialog routine would pass over the page to "OK".
static bool tab_into_page(void)
{
    if (GetFocus() != main_tab_control || (GetKeyState(VK_SHIFT) & 0x8000) || !current_tab_page
        || !current_tab_page->hwnd)
        return false;
    HWND first = first_focus_control(current_tab_page);
    if (!first)
        return false;
    SetFocus(first);
    return true;
}

// Alt+F4 with the focus in a control: the combo boxes of some systems
// (Wine's) keep it from the window's default handling, and it would close
// nothing.
static bool close_on_alt_f4(const MSG *message)
{
    if (message->message != WM_SYSKEYDOWN || message->wParam != VK_F4 || !(message->lParam & (1 << 29))
        || !IsChild(main_window, message->hwnd))
        return false;
    PostMessageA(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void dispatch_launcher_message(MSG *message)
{
    if (close_on_alt_f4(message))
        return;
    // The main window sees every key first: Escape and Ctrl+Page Up /
    // Page Down work wherever the focus is.
    if (message->message == WM_KEYDOWN)
    {
        SendMessageA(main_window, WM_KEYDOWN, message->wParam, message->lParam);
        // A key addressed to the main window itself has had its handling:
        // the dialog routine would dispatch it to the main window a second
        // time (two pages for one Ctrl+Page Down). Tab still moves the focus.
        if (message->hwnd == main_window && message->wParam != VK_TAB)
            return;
        if (message->wParam == VK_RETURN && press_focused_push_button())
            return;
        if (message->wParam == VK_TAB && tab_into_page())
            return;
    }
    if (!IsDialogMessageA(main_window, message))
    {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
}

int run_message_loop(void)
{
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
        dispatch_launcher_message(&message);
    launcher_closing = true;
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

// The launcher windows on the screen; a terminated launcher's may linger.
#define MAX_LAUNCHER_WINDOWS 8

static bool is_launcher_window(HWND window)
{
    char class_name[16];
    return GetClassNameA(window, class_name, sizeof class_name) && strcmp(class_name, "Main Window") == 0
        && GetPropA(window, LAUNCHER_WINDOW_PROPERTY);
}

// The window of a launcher that answers that it is open; NULL when none
// does (one that is starting, closing, hung or gone).
static HWND open_launcher_window(void)
{
    UINT query = RegisterWindowMessageA(LAUNCHER_QUERY_MESSAGE);
    HWND found[MAX_LAUNCHER_WINDOWS];
    int found_count = find_windows(false, is_launcher_window, found, MAX_LAUNCHER_WINDOWS);
    for (int i = 0; i < found_count; i++)
    {
        DWORD_PTR answer = 0;
        if (query && SendMessageTimeoutA(found[i], query, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                         LAUNCHER_ANSWER_WAIT_MS, &answer) && answer == LAUNCHER_OPEN_ANSWER)
            return found[i];
    }
    return NULL;
}

// Restored when minimised, and what the player can answer on top: a box
// that is up, else the window that takes input.
static void bring_forward(HWND window)
{
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    UINT front = RegisterWindowMessageA(LAUNCHER_FRONT_MESSAGE);
    DWORD_PTR answer = 0;
    HWND target = window;
    if (front && SendMessageTimeoutA(window, front, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, LAUNCHER_ANSWER_WAIT_MS,
                                     &answer) && answer && IsWindow((HWND) answer)
        && GetWindowThreadProcessId((HWND) answer, NULL) == GetWindowThreadProcessId(window, NULL))
        target = (HWND) answer;
    SetForegroundWindow(target);
}

bool another_launcher_running(void)
{
    // Held until the process ends; never closed.
    HANDLE mutex = CreateMutexA(NULL, FALSE, LAUNCHER_MUTEX_NAME);
    if (!mutex)
    {
        // Nothing to coordinate with: better one launcher too many than none.
        debug_print("CreateMutex failed (%ld)", (long) GetLastError());
        return false;
    }
    // A launcher that is closing (the player pressed "OK" and started it
    // again at once), or one that was ended, is waited for: this start is
    // then the launcher. Only one that is open is brought forward.
    DWORD start = GetTickCount();
    for (;;)
    {
        DWORD wait = WaitForSingleObject(mutex, 0);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            return false;
        HWND other = open_launcher_window();
        if (other)
        {
            debug_print("another launcher is running");
            bring_forward(other);
            return true;
        }
        if (GetTickCount() - start >= LAUNCHER_END_WAIT_MS)
        {
            // Hung, or ending far too slowly: a launcher rather than none.
            debug_print("another launcher neither answers nor ends");
            return false;
        }
        wait = WaitForSingleObject(mutex, 100);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            return false;
    }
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
