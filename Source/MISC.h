// Diagnostics: assertions and the debugger's lines. This header needs no
// windows.h.
#pragma once

#define NUM_ELEMENTS(array) ((int) (sizeof (array) / sizeof ((array) [0])))

// Shows the fatal box of a failed assertion.
[[noreturn]] void report_assertion(const char *expression, const char *source_file, int line);

// Always compiled in: a failed precondition is fatal in every build.
#define ASSERT(expression) \
    ((expression) ? (void) 0 : report_assertion(#expression, __FILE__, __LINE__))

void debug_print(const char *format, ...) __attribute__((format(printf, 1, 2)));
