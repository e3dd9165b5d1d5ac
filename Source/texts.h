// The texts of the player's language, read from the string library that
// the language unit loaded. This header needs no windows.h unless _WIN32.
#pragma once

// Reads text `id` of the loaded string library into buffer (size includes
// the terminator); asserts that a library is loaded. A missing id gives "".
void load_language_string(int id, char *buffer, int buffer_size);

#ifdef _WIN32
#include <windows.h>

// The string library of the player's language (NULL until one is loaded);
// the language unit names it whenever it loads one.
extern HINSTANCE current_language_string_dll_instance;
#endif
