/* The smallest Win32 window program: the yardstick for start-up time. */
#include <windows.h>

/* Registers a class, shows one window and pumps messages until WM_CLOSE makes this procedure post
   WM_QUIT. The window is not destroyed there; it goes when the process ends. */
static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CLOSE)
    {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void) previous; (void) command_line; (void) show;
    WNDCLASSA window_class = { 0 };
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    window_class.hbrBackground = (HBRUSH) (COLOR_BTNFACE + 1);
    window_class.lpszClassName = "Blank Window";
    RegisterClassA(&window_class);
    CreateWindowExA(0, "Blank Window", "Blank Window", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                    100, 100, 460, 215, NULL, NULL, instance, NULL);
    MSG message;
    /* GetMessageA gives 0 for WM_QUIT and -1 for an error, so testing for more than 0 ends the
       loop on both. */
    while (GetMessageA(&message, NULL, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
