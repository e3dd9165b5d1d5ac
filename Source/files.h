// The launcher's own paths, the file calls of the window-less units and
// the libraries loaded by full path. This header needs no windows.h unless
// _WIN32.
#pragma once

#include <stddef.h>
#include <stdio.h>

// The longest path the ANSI file calls take, without its terminator.
#define LONGEST_PATH 259

// The user's application-data folder; 0 (and "") when it cannot be had or
// does not fit the buffer.
int get_app_data_folder(char *buffer, size_t buffer_size);

// A file of the launcher's own, named relative to the folder of the
// launcher's executable (for example "..\\trundle.exe"). A path that does
// not fit (the buffer or LONGEST_PATH) is fatal: nothing is ever looked
// for in another folder instead.
void get_launcher_file_path(const char *relative_path, char *buffer, size_t buffer_size);

// The system's error code of the file call that just failed (GetLastError,
// errno natively), whether it means that the file is not there, and its
// text for a message.
int last_file_error(void);
int file_error_is_absent(int error);
void file_error_text(int error, char *buffer, size_t buffer_size);

// fopen for the window-less units: paths use backslashes on every build.
FILE *open_file(const char *path, const char *mode);

// CreateDirectoryA with default security; the result is not needed.
void make_directory(const char *path);

// Flushes a file written with stdio all the way to the disk; 1 on success.
int flush_file_to_disk(FILE *file);

// Replaces target with source in one step, so that target is always either
// the old or the new file; 1 on success. A target held open by another
// program for a moment is waited for (about a second at most).
int replace_file(const char *source_path, const char *target_path);

// DeleteFileA; the result is not needed.
void delete_file(const char *path);

// Whether the file has the read-only attribute (natively: no write
// permission for anyone).
int file_is_read_only(const char *path);
// The file's last-write time, in a unit of the system's own; 0 when it
// cannot be had.
int file_write_time(const char *path, long long *time);

#ifdef _WIN32
#include <windows.h>

// Loads a library of the system by full path from the system folder, so
// that a copy planted beside the launcher or in the working folder is never
// picked up; NULL on failure.
HMODULE load_system_library(const char *file_name);

// One of the launcher's own resource-only libraries (a string library,
// cfg_logo.dll) by full path from the launcher's folder, mapped as a data
// file for its resources alone: the loader neither lays it out as an
// image nor runs anything of it. NULL on failure.
HMODULE load_resource_library(const char *file_name);

// An entry point of a system library loaded as above; NULL (with the
// system's error code set) when the library or the entry point is missing.
// Cast the result to the entry point's own type.
typedef void (*system_function)(void);
system_function get_system_function(const char *file_name, const char *function_name);
#endif
