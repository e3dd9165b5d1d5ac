// Pictures loaded once into memory device contexts, drawn with BitBlt.
#pragma once

#include <windows.h>
#include <stdint.h>

struct bitmap_data
{
    HBITMAP bitmap;
    HBITMAP mask_bitmap;
    HDC memory_dc;
    HDC mask_dc;
    int32_t width, height;
    bitmap_data *prev;
    bitmap_data *next;
};

extern bitmap_data *logo_bitmap;
extern bitmap_data *speaker_bitmap;

// window: the one the picture is drawn in (NULL: the screen); its device
// context is the one the memory contexts match. library: a file beside the
// launcher, or NULL for program itself. mask_id: -1 for none.
bitmap_data *load_bitmap_data(HWND window, HINSTANCE program, const char *library, int bitmap_id, int mask_id,
                              int width, int height);
void draw_bitmap_data(bitmap_data *bitmap_data_ptr, int x, int y, HDC target_dc);
// A page's WM_PAINT: its picture at (x, y) in the window; gives the 0 that
// the message wants.
LRESULT paint_page_picture(HWND page, bitmap_data *picture, int x, int y);
void free_bitmap_data(void);

// Selects a bitmap into a memory device context; a failure (SelectObject
// gives NULL for a bitmap) is fatal with the given message.
void attach_bitmap(HDC memory_dc, HBITMAP bitmap, const char *failure_message);
