// Direct3D 8 adapter enumeration: every adapter with its modes is copied
// into a table once at start-up; nothing asks Direct3D afterwards.
#include "DIRECTX.h"

#include <errno.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "files.h"

graphics_device_struct graphics_device_array[MAX_GRAPHICS_DEVICES];
int32_t graphics_device_array_count = 0;
int32_t current_adapter_index = 0;
IDirect3D8 *direct3d_object = NULL;

typedef IDirect3D8 *(WINAPI *direct3d_create_function)(UINT);

void create_direct3d_object(void)
{
    // By full path from the system folder: a d3d8.dll planted beside the
    // launcher or in the working folder is never picked up.
    direct3d_create_function direct3d_create =
        (direct3d_create_function) get_system_function("d3d8.dll", "Direct3DCreate8");
    if (direct3d_create)
        direct3d_object = direct3d_create(D3D_SDK_VERSION);
    if (!direct3d_object)
        fatal_error("Failed to create main direct3d object");
}

static void show_no_adapter_box(void)
{
    // Titled with the launcher's caption, as every box.
    show_message_box(NULL, NO_ADAPTER_TEXT, NULL, MB_SYSTEMMODAL | MB_ICONWARNING);
    release_all();
    ExitProcess(FATAL_EXIT_CODE);
}

// A precondition of the listing that failed, kept for the user-interface
// thread when the listing runs on the worker: only that thread shows boxes.
struct failed_check
{
    const char *expression;
    int line;
};

#define CHECK(condition, failed) \
    do \
    { \
        if (!(condition)) \
        { \
            (failed)->expression = #condition; \
            (failed)->line = __LINE__; \
            return; \
        } \
    } while (0)

// Fills the table from the object; touches nothing but the table and
// Direct3D, so that it can run beside the user interface.
static void list_graphics_devices(IDirect3D8 *direct3d, failed_check *failed)
{
    UINT adapter_count = direct3d->GetAdapterCount();
    graphics_device_array_count = 0;
    memset(graphics_device_array, 0, sizeof graphics_device_array);

    for (UINT adapter = 0; adapter < adapter_count; adapter++)
    {
        if (graphics_device_array_count == MAX_GRAPHICS_DEVICES)
        {
            debug_print("Only the first %d of %u display adapters are listed", MAX_GRAPHICS_DEVICES, adapter_count);
            break;
        }
        D3DCAPS8 caps;
        memset(&caps, 0, sizeof caps);
        HRESULT result = direct3d->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &caps);
        if (FAILED(result))
        {
            debug_print("Failed to get device caps (0x%08x)", (unsigned) result);
            continue;
        }
        D3DADAPTER_IDENTIFIER8 identifier;
        memset(&identifier, 0, sizeof identifier);
        result = direct3d->GetAdapterIdentifier(adapter, D3DENUM_NO_WHQL_LEVEL, &identifier);
        if (FAILED(result))
        {
            debug_print("Failed to get adapter name (%ld)", (long) result);
            continue;
        }

        int adapter_index = graphics_device_array_count;
        graphics_device_struct *device = &graphics_device_array[adapter_index];
        // A driver need not terminate its description.
        size_t name_length = strnlen(identifier.Description, sizeof identifier.Description);
        if (name_length > sizeof device->name - 1)
            name_length = sizeof device->name - 1;
        memcpy(device->name, identifier.Description, name_length);
        device->name[name_length] = '\0';
        device->adapter_ordinal = (int32_t) adapter;

        UINT mode_count = direct3d->GetAdapterModeCount(adapter);
        device->display_mode_count = (int32_t) mode_count;
        device->display_modes = (D3DDISPLAYMODE *) calloc(mode_count ? mode_count : 1, sizeof (D3DDISPLAYMODE));
        CHECK (device->display_modes, failed);
        for (UINT mode = 0; mode < mode_count; mode++)
        {
            CHECK ((adapter_index >= 0) && (adapter_index < MAX_GRAPHICS_DEVICES), failed);
            if (FAILED(direct3d->EnumAdapterModes(adapter, mode, &device->display_modes[mode])))
                device->display_modes[mode].Format = D3DFMT_UNKNOWN;
        }

        if ((caps.VertexShaderVersion & 0xFF00) >= 0x0100)
            device->vertex_shader_support = 1;
        if ((caps.PixelShaderVersion & 0xFF00) >= 0x0100)
            device->pixel_shader_support = 1;
        device->max_texture_width = (int32_t) caps.MaxTextureWidth;
        device->max_texture_height = (int32_t) caps.MaxTextureHeight;
        device->hardware_tnl_support = (int32_t) (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
        graphics_device_array_count++;
    }
}

// The boxes of a listing that failed, as the listing itself would have
// shown them.
static void report_listing(const failed_check &failed)
{
    if (failed.expression)
        report_assertion(failed.expression, __FILE__, failed.line);
    if (graphics_device_array_count == 0)
        show_no_adapter_box();
}

void enumerate_graphics_devices(void)
{
    ASSERT (direct3d_object);
    failed_check failed = { NULL, 0 };
    list_graphics_devices(direct3d_object, &failed);
    report_listing(failed);
}

// The listing at start-up, on a worker thread: Direct3D's creation and its
// questions take longer than everything else that start-up does, and need
// none of it. The worker touches only its own object and the table; the
// user-interface thread reads neither until it has waited for the worker.
static HANDLE graphics_worker = NULL;
static bool worker_created_direct3d = false;
static failed_check worker_failed = { NULL, 0 };

static unsigned __stdcall graphics_worker_main(void *)
{
    direct3d_create_function direct3d_create =
        (direct3d_create_function) get_system_function("d3d8.dll", "Direct3DCreate8");
    IDirect3D8 *direct3d = direct3d_create ? direct3d_create(D3D_SDK_VERSION) : NULL;
    if (!direct3d)
        return 0;
    worker_created_direct3d = true;
    list_graphics_devices(direct3d, &worker_failed);
    direct3d->Release();
    return 0;
}

void start_graphics_enumeration(void)
{
    ASSERT (!graphics_worker);
    graphics_worker = (HANDLE) _beginthreadex(NULL, 0, graphics_worker_main, NULL, 0, NULL);
    // Without a thread the listing runs here, at once.
    if (!graphics_worker)
    {
        debug_print("Failed to start the adapter listing's thread (%d)", errno);
        create_direct3d_object();
        enumerate_graphics_devices();
        release_direct3d_object();
    }
}

void take_graphics_devices(void)
{
    if (!graphics_worker)
        return;
    WaitForSingleObject(graphics_worker, INFINITE);
    CloseHandle(graphics_worker);
    graphics_worker = NULL;
    if (!worker_created_direct3d || worker_failed.expression || graphics_device_array_count == 0)
    {
        // These boxes come before the settings are read at a sequential
        // start, so in English, under the English caption: the same boxes
        // whenever the table is first needed.
        set_message_library(NULL);
        // Nor is anything else shown first.
        set_before_box_function(NULL);
        if (!worker_created_direct3d)
            fatal_error("Failed to create main direct3d object");
        report_listing(worker_failed);
    }
}

void release_direct3d_object(void)
{
    if (direct3d_object)
    {
        direct3d_object->Release();
        direct3d_object = NULL;
    }
}

// Every reader takes the table first: until then the worker may be
// filling it.
#define ASSERT_ADAPTER_INDEX() \
    take_graphics_devices(); \
    ASSERT ((adapter_index >= 0) && (adapter_index < graphics_device_array_count))

int get_graphics_device_count(void)
{
    take_graphics_devices();
    return graphics_device_array_count;
}

const char *get_graphics_device_name(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].name;
}

int get_vertex_shader_support(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].vertex_shader_support;
}

int get_pixel_shader_support(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].pixel_shader_support;
}

int get_hardware_tnl_support(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].hardware_tnl_support;
}

int get_max_texture_width(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].max_texture_width;
}

int get_max_texture_height(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].max_texture_height;
}

int get_display_mode_count(int adapter_index)
{
    ASSERT_ADAPTER_INDEX();
    return graphics_device_array[adapter_index].display_mode_count;
}

void get_display_mode(int adapter_index, int mode_index, D3DDISPLAYMODE *mode)
{
    ASSERT_ADAPTER_INDEX();
    ASSERT ((mode_index >= 0) && (mode_index < graphics_device_array [adapter_index].display_mode_count));
    *mode = graphics_device_array[adapter_index].display_modes[mode_index];
}
