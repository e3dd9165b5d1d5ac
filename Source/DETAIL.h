// The Detail Level page.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "REGISTRY.h"
#include "control_table.h"

// The page's controls, by their rows in its control table.
enum
{
    DETAIL_TOGGLE_LIST = 3,
    DETAIL_ENVMAPPING_GROUP = 4,
    DETAIL_ENVMAPPING_NONE = 5,
    DETAIL_ENVMAPPING_SIMPLE = 6,
    DETAIL_ENVMAPPING_COMPLEX = 7,
};

struct toggle_options_struct
{
    int32_t string_id;
    int32_t value;
    int32_t available;
    char name[64];
    save_data_handle handle;
};

struct radio_options_struct
{
    int32_t control_index[3];
    int32_t value;
    char name[64];
    save_data_handle handle;
};

// The options by name, in the order of their tables' rows; each table has
// one row per name (checked when DETAIL.cpp compiles), and the counts
// follow from the names.
enum
{
    TOGGLE_DYNAMIC_SHADOWS,
    NUM_TOGGLE_OPTIONS
};
enum
{
    RADIO_ENVMAPPING,
    NUM_RADIO_OPTIONS
};

extern toggle_options_struct toggle_options[];
extern radio_options_struct radio_options[];

void init_detail_page(void);
// The page window's class.
#define DETAIL_PAGE_CLASS "Detail Page"
HWND create_detail_page(HWND parent);
void fill_detail_page(void);

// The controls labelled from the string library, with their text ids; the
// toggle options' names are their list items' English.
extern const control_label detail_page_labels[];
extern const int NUM_DETAIL_PAGE_LABELS;
