/* The yardstick for the launcher's start-up: the same platform calls and
 * nothing else. Direct3D 8 is created, every adapter and mode asked for, and
 * released; a window like the launcher's gets a tab control, two buttons and
 * five tabs, DirectSound devices are listed when the second tab goes in, and
 * DirectInput game controllers and the application-data folder (shell32)
 * when the fourth does; then one page with the first page's controls. The
 * libraries are loaded from the system folder by full path, as the launcher
 * loads them.
 *
 * Two ways: by default one call after the other (in a row); with the
 * argument "side-by-side" Direct3D's part runs on a worker thread started
 * first, before the common controls are loaded; the page is made, hidden,
 * when the first tab goes in, and shown and filled after the others, with
 * the worker joined when its lists need its answers; the window, made
 * hidden, is shown once complete. That is the launcher's arrangement.
 *
 * Each step is a function of its own that is never inlined, so that
 * startup_bench can time it from outside with breakpoints, exactly as it
 * times the launcher's steps. */
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <d3d8.h>
#include <dinput.h>
#include <dsound.h>
#include <stdio.h>
#include <string.h>

/* WinMain runs the steps once each on one thread, then pumps messages until the window is closed.
   The steps hand their results on through the statics below: direct3d_step fills the adapter and
   mode tables that first_page_step lists, and window_step makes the font, main window and tab
   control that the later steps use, so their order matters. A failure in Direct3D, DirectInput or
   the folder query ends the process with code 2, 3 or 4, while missing DirectSound is passed over.
   The attribute stops GCC from inlining a step or dropping the call to an empty one. */
#define STEP __attribute__((noipa))

static HWND main_window, tab_control, page;
static HFONT font;
static IDirect3D8 *direct3d;
static char adapter_names[32][512];
static int adapter_count;
static D3DDISPLAYMODE modes[4096];
static int mode_count;
static char sound_devices[16][128];
static int sound_device_count;
static int controller_count;
static int side_by_side;
static HANDLE direct3d_worker;

static HMODULE load_system_library(const char *name)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    /* Needs room for the folder, a backslash, the name and the terminator: 19 + 1 + 8 characters
       for d3d8.dll in C:\Windows\system32. When the buffer is too small, GetSystemDirectoryA
       returns the size it needs, which this test refuses as well. */
    if (length == 0 || length + 1 + strlen(name) >= MAX_PATH)
        return NULL;
    snprintf(path + length, MAX_PATH - length, "\\%s", name);
    return LoadLibraryA(path);
}

/* comctl32 by full path too, as the launcher loads it: not imported. */
STEP void common_controls_step(void)
{
    typedef void (WINAPI *init_function)(void);
    HMODULE library = load_system_library("comctl32.dll");
    init_function init = library ? (init_function) (void (*)(void)) GetProcAddress(library, "InitCommonControls") : NULL;
    if (!init)
        ExitProcess(6);
    init();
}

/* The launcher's font, given as the launcher gives it (redrawn at once). */
static void give_font(HWND window)
{
    SendMessageA(window, WM_SETFONT, (WPARAM) font, 1);
}

static HWND make_child(HWND parent, const char *class_name, const char *text, int x, int y, int width,
                       int height, DWORD style, DWORD ex_style, int id)
{
    /* For a child window the menu parameter carries the control's id, hence the cast. */
    HWND window = CreateWindowExA(ex_style, class_name, text, style, x, y, width, height, parent,
                                  (HMENU) (INT_PTR) id, GetModuleHandleA(NULL), NULL);
    give_font(window);
    return window;
}

/* Does nothing: the bench's breakpoint stop costs what lies between this
 * and the next step. */
STEP void empty_step(void)
{
}

STEP void direct3d_step(void)
{
    typedef IDirect3D8 *(WINAPI *create_function)(UINT);
    HMODULE library = load_system_library("d3d8.dll");
    /* The cast by way of a plain function pointer avoids GCC's warning about incompatible function
       types. A missing library or export gives NULL, which ends the process below. */
    create_function create = library ? (create_function) (void (*)(void)) GetProcAddress(library, "Direct3DCreate8") : NULL;
    direct3d = create ? create(D3D_SDK_VERSION) : NULL;
    if (!direct3d)
        ExitProcess(2);
    UINT count = IDirect3D8_GetAdapterCount(direct3d);
    for (UINT adapter = 0; adapter < count && adapter < 32; adapter++)
    {
        D3DCAPS8 caps;
        /* An adapter that fails either query is skipped with its modes, so an index in
           adapter_names need not be the Direct3D adapter number. */
        D3DADAPTER_IDENTIFIER8 identifier;
        if (FAILED(IDirect3D8_GetDeviceCaps(direct3d, adapter, D3DDEVTYPE_HAL, &caps))
            || FAILED(IDirect3D8_GetAdapterIdentifier(direct3d, adapter, D3DENUM_NO_WHQL_LEVEL, &identifier)))
            continue;
        memcpy(adapter_names[adapter_count++], identifier.Description, sizeof identifier.Description);
        UINT modes_of_adapter = IDirect3D8_GetAdapterModeCount(direct3d, adapter);
        /* Modes of successive adapters go into one list. Once it is full the loop runs on without
           asking for more. */
        for (UINT mode = 0; mode < modes_of_adapter; mode++)
            if (mode_count < 4096)
                IDirect3D8_EnumAdapterModes(direct3d, adapter, mode, &modes[mode_count++]);
    }
    /* The names and modes have been copied by now, so first_page_step can use them without the
       object. */
    IDirect3D8_Release(direct3d);
    direct3d = NULL;
}

/* Serves both the main window and the page. Closing only posts WM_QUIT, which ends the loop in
   WinMain; the windows go with the process. */
static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CLOSE)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static void register_class(const char *name, HICON icon)
{
    WNDCLASSEXA window_class = { 0 };
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleA(NULL);
    window_class.hIcon = icon;
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = name;
    RegisterClassExA(&window_class);
}

static DWORD WINAPI direct3d_worker_main(void *context)
{
    (void) context;
    direct3d_step();
    return 0;
}

STEP void start_direct3d_step(void)
{
    direct3d_worker = CreateThread(NULL, 0, direct3d_worker_main, NULL, 0, NULL);
    if (!direct3d_worker)
        ExitProcess(5);
}

STEP void join_direct3d_step(void)
{
    WaitForSingleObject(direct3d_worker, INFINITE);
    CloseHandle(direct3d_worker);
}

STEP void window_step(void)
{
    LOGFONTA attributes = { 0 };
    attributes.lfHeight = 14;
    attributes.lfWeight = FW_THIN;
    attributes.lfCharSet = ANSI_CHARSET;
    attributes.lfQuality = PROOF_QUALITY;
    font = CreateFontIndirectA(&attributes);
    register_class("Platform Calls Window", LoadIconA(NULL, IDI_APPLICATION));
    main_window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOOLWINDOW, "Platform Calls Window", "Platform Calls",
                                  (side_by_side ? 0 : WS_VISIBLE) | WS_CAPTION | WS_SYSMENU, 0, 0, 460, 215, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    give_font(main_window);
    SetWindowPos(main_window, NULL, (GetSystemMetrics(SM_CXSCREEN) - 460) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - 215) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    tab_control = make_child(main_window, "SysTabControl32", "", 5, 5, 360, 180, 0x54008040, 0x4, 3);
    make_child(main_window, "BUTTON", "OK", 370, 26, 80, 20, 0x50000001, 0, 4);
    make_child(main_window, "BUTTON", "Run Game", 370, 50, 80, 20, 0x50000000, 0, 5);
}

static void insert_tab(int index, const char *name)
{
    TCITEMA item = { 0 };
    item.mask = TCIF_TEXT;
    /* The structure's text pointer is not const because it also serves for reading text back;
       inserting does not write through it. */
    item.pszText = (char *) name;
    SendMessageA(tab_control, TCM_INSERTITEMA, index, (LPARAM) &item);
}

static BOOL CALLBACK record_sound_device(GUID *guid, const char *description, const char *module, void *context)
{
    (void) guid; (void) module; (void) context;
    /* Beyond 16 devices the enumeration goes on but nothing more is stored. A missing description
       becomes an empty string, and a long one is cut to 127 characters and a terminator. */
    if (sound_device_count < 16)
        lstrcpynA(sound_devices[sound_device_count++], description ? description : "", 128);
    return TRUE;
}

static BOOL CALLBACK record_controller(LPCDIDEVICEINSTANCEA instance, LPVOID context)
{
    (void) instance; (void) context;
    controller_count++;
    return DIENUM_CONTINUE;
}

/* The page window and its controls; the lists are filled later. */
static HWND adapter_list, resolution_list;

static void make_page(void)
{
    register_class("Platform Calls Page", NULL);
    page = CreateWindowExA(0, "Platform Calls Page", "", 0x5400040C, 10, 25, 345, 145, tab_control, NULL,
                           GetModuleHandleA(NULL), NULL);
    give_font(page);
    for (int i = 0; i < 3; i++)
        make_child(page, "STATIC", "", 1, 1, 10, 10, 0x40000000, 0, i);
    make_child(page, "STATIC", "Display Adapter", 10, 10, 120, 20, 0x50000000, 0, 3);
    make_child(page, "STATIC", "Resolution", 10, 38, 120, 20, 0x50000000, 0, 4);
    adapter_list = make_child(page, "COMBOBOX", "", 125, 10, 208, 1000, 0x50010402, 0, 5);
    resolution_list = make_child(page, "COMBOBOX", "", 125, 38, 208, 1000, 0x50010402, 0x4, 6);
}

STEP void display_tab_step(void)
{
    insert_tab(0, "Display");
    if (side_by_side)
    {
        make_page();
        ShowWindow(page, SW_HIDE);
    }
}

/* The tab goes in before the devices are listed. Without the library or its export the list stays
   empty and the start continues. */
STEP void audio_tab_step(void)
{
    typedef HRESULT (WINAPI *enumerate_function)(LPDSENUMCALLBACKA, void *);
    insert_tab(1, "Audio");
    HMODULE library = load_system_library("dsound.dll");
    enumerate_function enumerate = library ? (enumerate_function) (void (*)(void))
        GetProcAddress(library, "DirectSoundEnumerateA") : NULL;
    if (enumerate)
        enumerate(record_sound_device, NULL);
}

STEP void detail_tab_step(void)
{
    insert_tab(2, "Detail Level");
}

STEP void controllers_tab_step(void)
{
    typedef HRESULT (WINAPI *create_function)(HINSTANCE, DWORD, REFIID, void **, IUnknown *);
    insert_tab(3, "Controllers");
    HMODULE library = load_system_library("dinput8.dll");
    create_function create = library ? (create_function) (void (*)(void))
        GetProcAddress(library, "DirectInput8Create") : NULL;
    IDirectInput8A *input = NULL;
    if (!create || FAILED(create(GetModuleHandleA(NULL), 0x0800, &IID_IDirectInput8A, (void **) &input, NULL)))
        ExitProcess(3);
    IDirectInput8_EnumDevices(input, DI8DEVCLASS_GAMECTRL, record_controller, NULL, DIEDFL_ALLDEVICES);
    /* Kept, as the launcher keeps its object for the captures. */

    /* The application-data folder, where the launcher finds its
       controller data file at this step: only shell32 tells it. */
    typedef HRESULT (WINAPI *folder_function)(HWND, int, HANDLE, DWORD, LPSTR);
    HMODULE shell = load_system_library("shell32.dll");
    folder_function folder_path = shell ? (folder_function) (void (*)(void))
        GetProcAddress(shell, "SHGetFolderPathA") : NULL;
    char folder[MAX_PATH];
    /* Compares with S_OK instead of using FAILED, so other success codes such as S_FALSE end the
       process too. */
    if (!folder_path || folder_path(NULL, 0x1A /* CSIDL_APPDATA */, NULL, 0, folder) != S_OK)
        ExitProcess(4);
}

STEP void language_tab_step(void)
{
    insert_tab(4, "Language Selection");
}

STEP void first_page_step(void)
{
    if (side_by_side)
    {
        ShowWindow(page, SW_SHOWNA);
        join_direct3d_step();
    }
    else
        make_page();
    for (int i = 0; i < adapter_count; i++)
        SendMessageA(adapter_list, CB_ADDSTRING, 0, (LPARAM) adapter_names[i]);
    SendMessageA(adapter_list, CB_SETCURSEL, 0, 0);
    for (int i = 0; i < mode_count; i++)
    {
        char text[64];
        snprintf(text, sizeof text, "%u x %u x %d", modes[i].Width, modes[i].Height,
                 modes[i].Format == D3DFMT_R5G6B5 ? 16 : 32);
        if (SendMessageA(resolution_list, CB_FINDSTRINGEXACT, (WPARAM) -1, (LPARAM) text) == CB_ERR)
            SendMessageA(resolution_list, CB_ADDSTRING, 0, (LPARAM) text);
    }
    SendMessageA(resolution_list, CB_SETCURSEL, 0, 0);
    SetFocus(GetWindow(page, GW_CHILD));
    if (side_by_side)
        SetWindowPos(main_window, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void) instance; (void) previous; (void) show;
    side_by_side = command_line && strstr(command_line, "side-by-side") != NULL;
    if (side_by_side)
        start_direct3d_step();
    common_controls_step();
    if (!side_by_side)
        direct3d_step();
    empty_step();
    window_step();
    display_tab_step();
    audio_tab_step();
    detail_tab_step();
    controllers_tab_step();
    language_tab_step();
    first_page_step();
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
    {
        if (!IsDialogMessageA(main_window, &message))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return 0;
}
