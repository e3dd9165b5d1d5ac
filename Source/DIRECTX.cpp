// Direct3D 8 adapter enumeration (placeholder until it lands).
#include "DIRECTX.h"

void create_direct3d_object(void) {}
void enumerate_graphics_devices(void) {}
void release_direct3d_object(void) {}
int get_graphics_device_count(void) { return 0; }
