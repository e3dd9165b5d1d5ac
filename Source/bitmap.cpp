// Pictures loaded once at start-up into memory device contexts, so that a
// page's paint is a few block transfers and nothing is loaded while painting.
#include "bitmap.h"

#include <stdlib.h>

#include "MISC.h"
#include "boxes.h"
#include "files.h"
#include "record_list.h"

bitmap_data *logo_bitmap = NULL;
bitmap_data *speaker_bitmap = NULL;

static bitmap_data *bitmap_list = NULL;

static HDC create_memory_dc(HWND window)
{
    HDC window_dc = GetDC(window);
    HDC memory_dc = CreateCompatibleDC(window_dc);
    ReleaseDC(window, window_dc);
    return memory_dc;
}

void attach_bitmap(HDC memory_dc, HBITMAP bitmap, const char *failure_message)
{
    // HGDI_ERROR is what a region gives; a bitmap that cannot be selected
    // gives NULL.
    if (!SelectObject(memory_dc, bitmap))
        fatal_error("%s", failure_message);
}

bitmap_data *load_bitmap_data(HWND window, HINSTANCE program, const char *library, int bitmap_id, int mask_id,
                              int width, int height)
{
    HINSTANCE module = program;
    if (library)
    {
        // Stays loaded: its bitmap lives as long as the process.
        module = load_resource_library(library);
        if (!module)
            fatal_error("Failed to load \"%s\"", library);
    }

    bitmap_data record;
    record.mask_bitmap = NULL;
    record.mask_dc = NULL;
    record.width = width;
    record.height = height;

    record.bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(bitmap_id));
    if (!record.bitmap)
        fatal_error("Failed to load bitmap");
    record.memory_dc = create_memory_dc(window);
    if (!record.memory_dc)
        fatal_error("Failed to create compatible dc in memory");
    attach_bitmap(record.memory_dc, record.bitmap, "Failed to attach bitmap to memory device context");

    if (mask_id != -1)
    {
        record.mask_bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(mask_id));
        if (!record.mask_bitmap)
            fatal_error("Failed to load bitmap's alpha mask");
        record.mask_dc = create_memory_dc(window);
        if (!record.mask_dc)
            fatal_error("Failed to create compatible alpha dc in memory");
        attach_bitmap(record.mask_dc, record.mask_bitmap, "Failed to attach alpha bitmap to its memory device context");
    }

    bitmap_data *copy = (bitmap_data *) malloc(sizeof *copy);
    ASSERT (copy);
    *copy = record;
    insert_first_record(&bitmap_list, copy);
    return copy;
}

void draw_bitmap_data(bitmap_data *bitmap_data_ptr, int x, int y, HDC target_dc)
{
    // Pages may paint before the pictures are loaded.
    if (!bitmap_data_ptr)
        return;
    ASSERT (target_dc);
    ASSERT (bitmap_data_ptr->memory_dc);

    int width = bitmap_data_ptr->width;
    int height = bitmap_data_ptr->height;
    if (!bitmap_data_ptr->mask_dc)
        BitBlt(target_dc, x, y, width, height, bitmap_data_ptr->memory_dc, 0, 0, SRCCOPY);
    else
    {
        // ((background ^ picture) & mask) ^ picture: the picture where the
        // mask is black, the background where it is white.
        SetBkColor(bitmap_data_ptr->memory_dc, RGB(255, 255, 255));
        SetTextColor(bitmap_data_ptr->memory_dc, RGB(0, 0, 0));
        BitBlt(target_dc, x, y, width, height, bitmap_data_ptr->memory_dc, 0, 0, SRCINVERT);
        BitBlt(target_dc, x, y, width, height, bitmap_data_ptr->mask_dc, 0, 0, SRCAND);
        BitBlt(target_dc, x, y, width, height, bitmap_data_ptr->memory_dc, 0, 0, SRCINVERT);
    }

    RECT frame = { x, y, x + width, y + height };
    DrawEdge(target_dc, &frame, EDGE_SUNKEN, BF_RECT);
}

LRESULT paint_page_picture(HWND page, bitmap_data *picture, int x, int y)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(page, &paint);
    draw_bitmap_data(picture, x, y, dc);
    EndPaint(page, &paint);
    return 0;
}

void free_bitmap_data(void)
{
    // The bitmaps and device contexts go with the process.
    free_records(&bitmap_list);
    logo_bitmap = NULL;
    speaker_bitmap = NULL;
}
