// Pictures (placeholder until they land).
#include "bitmap.h"

bitmap_data *logo_bitmap = NULL;
bitmap_data *speaker_bitmap = NULL;

bitmap_data *load_bitmap_data(const char *, int, int, int, int) { return NULL; }
void draw_bitmap_data(bitmap_data *, int, int, HDC) {}
void free_bitmap_data(void) {}
