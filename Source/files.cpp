// The launcher's own paths, the file calls and the libraries loaded by
// full path.
#include "files.h"

#include <string.h>
#include <io.h>

#include "boxes.h"

void get_launcher_file_path(const char *relative_path, char *buffer, size_t buffer_size)
{
    // Resolved from the executable's own folder, never the current folder,
    // so that a shortcut with another working folder still finds the files
    // and no library can be planted in the working folder.
    // Larger than any path the file calls take, so that a long one is
    // seen whole in the message rather than cut.
    char folder[1024];
    DWORD length = GetModuleFileNameA(NULL, folder, sizeof folder);
    if (length == 0 || length >= sizeof folder)
        fatal_error("Failed to find the launcher's own folder (%ld)", (long) GetLastError());
    char *slash = strrchr(folder, '\\');
    if (!slash)
        fatal_error("Failed to find the launcher's own folder in \"%s\"", folder);
    slash[1] = '\0';
    int needed = snprintf(buffer, buffer_size, "%s%s", folder, relative_path);
    if (needed < 0 || (size_t) needed >= buffer_size || needed > LONGEST_PATH)
        fatal_error("The launcher's folder is too long for its files (at most %d characters): \"%s%s\"",
                    LONGEST_PATH, folder, relative_path);
}

int last_file_error(void)
{
    return (int) GetLastError();
}

int file_error_is_absent(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void file_error_text(int error, char *buffer, size_t buffer_size)
{
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, (DWORD) error,
                                  0, buffer, (DWORD) buffer_size, NULL);
    // The system's texts end with a line break.
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' '))
        buffer[--length] = '\0';
    if (length == 0)
        snprintf(buffer, buffer_size, "error %d", error);
}

HMODULE load_system_library(const char *file_name)
{
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + strlen(file_name) >= MAX_PATH)
        return NULL;
    snprintf(path + length, MAX_PATH - length, "\\%s", file_name);
    return LoadLibraryA(path);
}

HMODULE load_resource_library(const char *file_name)
{
    // By full path: only the library beside the launcher will do.
    char path[MAX_PATH];
    get_launcher_file_path(file_name, path, sizeof path);
    return LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
}

system_function get_system_function(const char *file_name, const char *function_name)
{
    HMODULE library = load_system_library(file_name);
    if (!library)
        return NULL;
    return (system_function) GetProcAddress(library, function_name);
}

int get_app_data_folder(char *buffer, size_t buffer_size)
{
    typedef HRESULT (WINAPI *get_folder_path_function)(HWND, int, HANDLE, DWORD, LPSTR);
    static HMODULE shell_library = NULL;
    static get_folder_path_function get_folder_path = NULL;
    if (!shell_library)
    {
        shell_library = load_system_library("shell32.dll");
        if (shell_library)
            get_folder_path = (get_folder_path_function) (void (*)(void))
                GetProcAddress(shell_library, "SHGetFolderPathA");
    }
    char folder[MAX_PATH];
    buffer[0] = '\0';
    if (!get_folder_path || get_folder_path(NULL, 0x1A /* CSIDL_APPDATA */, NULL, 0, folder) != S_OK)
        return 0;
    int needed = snprintf(buffer, buffer_size, "%s", folder);
    return needed >= 0 && (size_t) needed < buffer_size;
}

FILE *open_file(const char *path, const char *mode)
{
    if (strpbrk(mode, "wa+"))
        pass_start_up_gate();
    return fopen(path, mode);
}

void make_directory(const char *path)
{
    // One that is there already is no change.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    pass_start_up_gate();
    CreateDirectoryA(path, NULL);
}

int flush_file_to_disk(FILE *file)
{
    if (fflush(file) != 0)
        return 0;
    HANDLE handle = (HANDLE) _get_osfhandle(_fileno(file));
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    return FlushFileBuffers(handle) ? 1 : 0;
}

// A file that another program has open for a moment (the game, a virus
// scanner, a backup or an editor reading it) cannot be replaced until that
// program lets it go: a short wait, rather than failing the player's save.
#define REPLACE_ATTEMPTS 20
#define REPLACE_RETRY_MS 50

int replace_file(const char *source_path, const char *target_path)
{
    pass_start_up_gate();
    for (int attempt = 1;; attempt++)
    {
        if (MoveFileExA(source_path, target_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 1;
        DWORD error = GetLastError();
        if (attempt == REPLACE_ATTEMPTS
            || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION))
            return 0;
        Sleep(REPLACE_RETRY_MS);
    }
}

void delete_file(const char *path)
{
    pass_start_up_gate();
    DeleteFileA(path);
}

int file_is_read_only(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
           && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int file_write_time(const char *path, long long *time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    *time = (long long) (((unsigned long long) data.ftLastWriteTime.dwHighDateTime << 32)
                         | data.ftLastWriteTime.dwLowDateTime);
    return 1;
}
