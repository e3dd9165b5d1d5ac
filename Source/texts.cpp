// The texts of the player's language.
#include "texts.h"

#include "MISC.h"

HINSTANCE current_language_string_dll_instance = NULL;

void load_language_string(int id, char *buffer, int buffer_size)
{
    ASSERT (current_language_string_dll_instance);
    buffer[0] = '\0';
    LoadStringA(current_language_string_dll_instance, id, buffer, buffer_size);
}
