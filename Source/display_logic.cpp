// Window-less parts of the Display and Detail Level pages.
#include "display_logic.h"

#include <stdio.h>
#include <stdlib.h>

#include "MISC.h"

// Unlisted codes, 0 included, fall through the switch to -1, which build_resolution_entries stores
// as the depth without checking it.
int get_format_bit_depth(uint32_t format)
{
    switch (format)
    {
    case 20:
        return 24;
    case 21: case 22: case 31: case 34:
        return 32;
    case 23: case 24: case 25: case 26: case 29: case 30: case 40: case 51:
        return 16;
    case 27: case 28: case 41: case 50: case 52:
        return 8;
    }
    return -1;
}

// qsort has no context argument; the direction of the depth key is set
// just before each sort.
static int deepest_first = 0;

// Depth is the first key, then width, then height; only the depth key changes direction. With
// deepest_first set, 640 x 480 x 32 comes before 1024 x 768 x 32, and both before 640 x 480 x 16.
static int compare_resolution_entries(const void *first, const void *second)
{
    const resolution_entry *a = (const resolution_entry *) first;
    const resolution_entry *b = (const resolution_entry *) second;
    if (a->bit_depth != b->bit_depth)
    {
        // For depths 16 and 32 this is -1, so 16 leads; negated, it is 1 and 32 leads.
        int shallower_first = a->bit_depth < b->bit_depth ? -1 : 1;
        return deepest_first ? -shallower_first : shallower_first;
    }
    if ((int32_t) a->width != (int32_t) b->width)
        return (int32_t) a->width < (int32_t) b->width ? -1 : 1;
    if ((int32_t) a->height != (int32_t) b->height)
        return (int32_t) a->height < (int32_t) b->height ? -1 : 1;
    // Entries that differ only in format, such as 21 and 22 (both 32 bits), tie here, and qsort
    // promises no order between them.
    return 0;
}

int build_resolution_entries(const display_mode_record *modes, int mode_count, int pixel_shader_support,
                             resolution_entry *entries, int capacity)
{
    int count = 0;
    for (int m = 0; m < mode_count; m++)
    {
        const display_mode_record *mode = &modes[m];
        if (mode->format == 0 || mode->width < 640 || mode->height < 480)
            continue;
        // Modes that differ only in refresh rate are offered once.
        bool seen = false;
        // The search covers the input, not the entries kept: an earlier twin that was filtered out
        // had the same size and format, so this mode never gets this far.
        for (int earlier = 0; earlier < m && !seen; earlier++)
            seen = modes[earlier].width == mode->width && modes[earlier].height == mode->height
                   && modes[earlier].format == mode->format;
        if (seen)
            continue;
        // Tested after the filters, so the message appears only when a usable mode is dropped.
        // Those kept are the first in input order, as sorting comes later.
        if (count == capacity)
        {
            debug_print("Too many display modes: only %d are offered", capacity);
            break;
        }
        entries[count].width = mode->width;
        entries[count].height = mode->height;
        entries[count].bit_depth = get_format_bit_depth(mode->format);
        entries[count].format = mode->format;
        count++;
    }
    // Must precede qsort, since the comparison reads this shared static.
    deepest_first = pixel_shader_support ? 1 : 0;
    qsort(entries, (size_t) count, sizeof (resolution_entry), compare_resolution_entries);
    return count;
}

void format_resolution_entry(const resolution_entry *entry, char *buffer, size_t buffer_size)
{
    snprintf(buffer, buffer_size, "%hu x %hu x %hu", (unsigned short) entry->width,
             (unsigned short) entry->height, (unsigned short) entry->bit_depth);
}

int choose_default_resolution(const resolution_entry *entries, int count, int pixel_shader_support)
{
    int preferred_depth = pixel_shader_support ? 32 : 16;
    int first_of_depth = -1;
    for (int i = 0; i < count; i++)
    {
        if (entries[i].bit_depth != preferred_depth)
            continue;
        if (entries[i].width == 640 && entries[i].height == 480)
            return i;
        // In a list sorted by build_resolution_entries this is the narrowest mode of that depth.
        if (first_of_depth < 0)
            first_of_depth = i;
    }
    if (first_of_depth >= 0)
        return first_of_depth;
    return count > 0 ? 0 : -1;
}

detail_defaults compute_detail_defaults_for(int max_texture_width, int max_texture_height,
                                            int hardware_tnl_support, int vertex_shader_support,
                                            int pixel_shader_support)
{
    detail_defaults defaults;
    // Only a largest texture of exactly 256 marks the cards too weak for
    // shadow maps.
    defaults.dynamic_shadows = (max_texture_width != 256 && max_texture_height != 256) ? 1 : 0;
    defaults.dynamic_shadows_available = 1;
    // Overrides the texture test: without hardware_tnl_support, 2048 x 2048 textures still give 0
    // for both shadow fields.
    if (!hardware_tnl_support)
    {
        defaults.dynamic_shadows = 0;
        defaults.dynamic_shadows_available = 0;
    }
    // One of the three capabilities is enough, so envmapping can be 1 while shadows are
    // unavailable.
    defaults.envmapping = (hardware_tnl_support || vertex_shader_support || pixel_shader_support) ? 1 : 0;
    return defaults;
}
