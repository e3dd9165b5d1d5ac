// Direct3D 8 adapter enumeration at start-up, and the adapter table.
#pragma once

void create_direct3d_object(void);
void enumerate_graphics_devices(void);
void release_direct3d_object(void);
int get_graphics_device_count(void);
