/* Stand-in for the game, for tests and demos only: it records how it was
   started in trundle.log beside itself and exits. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void) instance; (void) previous; (void) command_line; (void) show;
    char log_path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, log_path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16)
        return 1;
    char *slash = strrchr(log_path, '\\');
    strcpy(slash ? slash + 1 : log_path, "trundle.log");
    char folder[MAX_PATH];
    if (!GetCurrentDirectoryA(MAX_PATH, folder))
        folder[0] = '\0';
    FILE *log = fopen(log_path, "a");
    if (!log)
        return 1;
    fprintf(log, "trundle started: command line [%s] folder [%s]\n", GetCommandLineA(), folder);
    fclose(log);
    return 0;
}
