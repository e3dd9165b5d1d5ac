// Diagnostics: assertions and the debugger's lines.
#include "MISC.h"

#include <stdarg.h>
#include <stdio.h>
#include <windows.h>

#include "boxes.h"

void report_assertion(const char *expression, const char *source_file, int line)
{
    fatal_error("ASSERT %s (%s:%d)", expression, source_file, line);
}

void debug_print(const char *format, ...)
{
    // vsnprintf never writes past the buffer and always terminates it.
    char buffer[MESSAGE_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    OutputDebugStringA(buffer);
    OutputDebugStringA("\n");
}
