// "Run Game": the game started from the launcher, with what it reads
// written first.
#include "run_game.h"

#include <windows.h>

#include "boxes.h"
#include "files.h"
#include "REGISTRY.h"
#include "controls.h"
#include "ctrl_file.h"
#include "launcher_window.h"

void run_game(void)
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
