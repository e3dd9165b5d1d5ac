/* Shared by the test doubles: their scenario and log files are named by
   environment variables, which the test sets before it starts the launcher. */
#pragma once

#include <windows.h>
#include <stdio.h>

/* Opens the file that the variable names; NULL when it is not set or too
   long (path then is "") or the file cannot be opened. */
static inline FILE *open_named_file(const char *variable, const char *mode, char path[MAX_PATH])
{
    DWORD length = GetEnvironmentVariableA(variable, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
    {
        path[0] = '\0';
        return NULL;
    }
    return fopen(path, mode);
}
