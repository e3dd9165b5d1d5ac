// Direct3D 8 adapter enumeration at start-up, and the adapter table.
#pragma once

#include <windows.h>
#include <d3d8.h>
#include <stdint.h>

#define MAX_GRAPHICS_DEVICES 32

struct graphics_device_struct
{
    char name[512];
    int32_t adapter_ordinal;
    D3DDISPLAYMODE *display_modes;
    int32_t vertex_shader_support;
    int32_t pixel_shader_support;
    int32_t hardware_tnl_support;
    int32_t max_texture_width;
    int32_t max_texture_height;
    int32_t display_mode_count;
};

extern graphics_device_struct graphics_device_array[MAX_GRAPHICS_DEVICES];
extern int32_t graphics_device_array_count;
// The adapter chosen on the Display page (an index into the table).
extern int32_t current_adapter_index;
// Non-null only between create_direct3d_object and release_direct3d_object.
extern IDirect3D8 *direct3d_object;

// The box shown when no adapter can be listed: no string library is
// loaded that early, so it carries the English text of IDS_NO_ADAPTER.
#define NO_ADAPTER_TEXT \
    "No graphics adapter could be found. Please check that your graphics driver " \
    "and DirectX 8 are installed."

void create_direct3d_object(void);
void enumerate_graphics_devices(void);
void release_direct3d_object(void);

// Start-up's listing: the three steps above on a worker thread of their
// own, beside the rest of start-up. take_graphics_devices waits for it
// where the table is first needed (every accessor below takes it) and then
// shows the boxes of a failure, the same as the three steps show; it does
// nothing once taken, or when no listing was started.
void start_graphics_enumeration(void);
void take_graphics_devices(void);

int get_graphics_device_count(void);
const char *get_graphics_device_name(int adapter_index);
int get_vertex_shader_support(int adapter_index);
int get_pixel_shader_support(int adapter_index);
int get_hardware_tnl_support(int adapter_index);
int get_max_texture_width(int adapter_index);
int get_max_texture_height(int adapter_index);
int get_display_mode_count(int adapter_index);
void get_display_mode(int adapter_index, int mode_index, D3DDISPLAYMODE *mode);
