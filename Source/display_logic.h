// Window-less parts of the Display and Detail Level pages: which modes are
// offered and in what order, their texts, the default entry, and the
// detail defaults that follow from an adapter's capabilities.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The layout of a Direct3D 8 display mode.
struct display_mode_record
{
    uint32_t width;
    uint32_t height;
    uint32_t refresh_rate;
    uint32_t format;
};

struct resolution_entry
{
    uint32_t width;
    uint32_t height;
    int32_t bit_depth;
    uint32_t format;
};

// Bits per pixel of a Direct3D 8 format code; -1 for any other code.
int get_format_bit_depth(uint32_t format);

// Fills entries with the modes worth offering (format known, at least
// 640 x 480, the first of each width, height and format), sorted for the
// list. Keeps at most capacity entries; gives the count.
int build_resolution_entries(const display_mode_record *modes, int mode_count, int pixel_shader_support,
                             resolution_entry *entries, int capacity);

// "width x height x bit depth", each as an unsigned 16-bit number.
void format_resolution_entry(const resolution_entry *entry, char *buffer, size_t buffer_size);

// The entry selected when nothing stored matches: 640 x 480 at the
// preferred depth (32 with pixel shaders, else 16), else the first entry of
// that depth, else the first entry; -1 for an empty list.
int choose_default_resolution(const resolution_entry *entries, int count, int pixel_shader_support);

struct detail_defaults
{
    int32_t dynamic_shadows;
    int32_t dynamic_shadows_available;
    int32_t envmapping;
};

detail_defaults compute_detail_defaults_for(int max_texture_width, int max_texture_height,
                                            int hardware_tnl_support, int vertex_shader_support,
                                            int pixel_shader_support);
