/* Test double of d3d8.dll: Direct3DCreate8 gives an IDirect3D8 that plays
 * the scenario in the file named by GAMECFG_D3D8_SCENARIO.
 *
 * Scenario lines (# starts a comment):
 *   fail create              Direct3DCreate8 gives NULL
 *   create delay MS          Direct3DCreate8 takes MS milliseconds first, as
 *                            a real one does (a driver, an OpenGL context)
 *   adapter <description>    starts the next adapter (ordinal 0, 1, ...)
 *   tnl 0|1                  hardware transform and lighting (default 1)
 *   vertex_shader M.m|none   vertex shader version (default none)
 *   pixel_shader M.m|none    pixel shader version (default none)
 *   max_texture W H          largest texture (default 2048 2048)
 *   mode W H R F             next display mode: size, refresh rate, format
 *   fail caps                GetDeviceCaps fails for this adapter
 *   fail identifier          GetAdapterIdentifier fails for this adapter
 *   fail mode N              EnumAdapterModes fails for mode N (it still
 *                            writes that mode's values, as a careless
 *                            driver might)
 * Only the queries the launcher is meant to make succeed: GetDeviceCaps
 * for D3DDEVTYPE_HAL, GetAdapterIdentifier with D3DENUM_NO_WHQL_LEVEL,
 * Direct3DCreate8 with the SDK version 220. No scenario: Direct3DCreate8
 * gives NULL. */
#include <windows.h>
#include <d3d8.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../named_file.h"

/* The fixed bounds behave differently when exceeded. A 65th adapter line ends the reading of the
   whole scenario, so any later line is lost too, while a 17th "fail mode" line for an adapter is
   skipped and reading goes on. */
#define MAX_ADAPTERS 64
#define MAX_FAILED_MODES 16

/* What the queries report for one adapter. The modes array is on the heap, owned by this entry and
   freed only by clear_scenario. An all-zero entry is a valid empty start: no modes, no failures,
   no shaders. */
typedef struct
{
    /* Larger than the Description field of D3DADAPTER_IDENTIFIER8, so that a scenario can hold a
       text that fills that field completely. */
    char description[1024];
    DWORD tnl;
    DWORD vertex_shader_version;
    DWORD pixel_shader_version;
    DWORD max_texture_width, max_texture_height;
    int fail_caps, fail_identifier;
    /* Mode indexes as the scenario gives them, unsorted; they are compared with the requested
       index and never used as subscripts. */
    int failed_modes[MAX_FAILED_MODES];
    int failed_mode_count;
    D3DDISPLAYMODE *modes;
    int mode_count;
} adapter_scenario;

/* The scenario belongs to the process, not to an object. Each load replaces it, so an IDirect3D8
   created earlier answers from the newest scenario as well. */
static adapter_scenario adapters[MAX_ADAPTERS];
static int adapter_count = 0;
static int fail_create = 0;
static int create_delay_ms = 0;
/* Not part of the scenario: clear_scenario leaves it alone, so the count runs across successive
   Direct3DCreate8 calls. */
static LONG live_objects = 0;

/* The interface must stay the first member, because d3d8_add_ref and d3d8_release cast the
   IDirect3D8 pointer straight back to this type. */
typedef struct
{
    IDirect3D8 iface;
    LONG references;
} double_direct3d;

static void clear_scenario(void)
{
    /* Free the mode arrays while adapter_count and the pointers still hold their old values; the
       memset below then turns the pointers into NULL, which the realloc in load_scenario needs to
       start a new array. */
    for (int i = 0; i < adapter_count; i++)
        free(adapters[i].modes);
    memset(adapters, 0, sizeof adapters);
    adapter_count = 0;
    fail_create = 0;
    create_delay_ms = 0;
}

/* Builds a version in the layout of the Direct3D caps: prefix in the high word, major in the
   second byte, minor in the lowest. "1.1" with prefix 0xFFFE0000 gives 0xFFFE0101. A lone "2" is
   accepted with minor 0 and gives 0xFFFE0200; "none" or text without a leading number gives 0,
   without the prefix. */
static DWORD parse_version(const char *text, DWORD prefix)
{
    int major = 0, minor = 0;
    if (strncmp(text, "none", 4) == 0)
        return 0;
    if (sscanf(text, "%d.%d", &major, &minor) < 1)
        return 0;
    return prefix | ((DWORD) major << 8) | (DWORD) minor;
}

/* Fills the shared scenario from the file and returns 1, or 0 if the file can't be opened. The old
   scenario is cleared first, so even a failed load leaves no adapters behind. Unknown lines are
   ignored. */
static int load_scenario(void)
{
    char path[MAX_PATH];
    clear_scenario();
    FILE *file = open_named_file("GAMECFG_D3D8_SCENARIO", "r", path);
    if (!file)
        return 0;
    char line[2048];
    /* The adapter that the following lines describe. While it is NULL, only "fail create" and
       "create delay" have an effect, and they are tested before the NULL check so that they work
       anywhere in the file. */
    adapter_scenario *adapter = NULL;
    while (fgets(line, sizeof line, file))
    {
        /* Cut the line ending, or the exact comparisons such as "fail caps" would never match. */
        line[strcspn(line, "\r\n")] = '\0';
        char *text = line;
        while (*text == ' ' || *text == '\t')
            text++;
        if (*text == '\0' || *text == '#')
            continue;
        /* The character after the word is checked so that a longer word starting with "adapter"
           doesn't open an entry. A bare "adapter" is allowed and has an empty description. */
        if (strncmp(text, "adapter", 7) == 0 && (text[7] == ' ' || text[7] == '\0'))
        {
            if (adapter_count == MAX_ADAPTERS)
                break;
            adapter = &adapters[adapter_count++];
            snprintf(adapter->description, sizeof adapter->description, "%s", text[7] ? text + 8 : "");
            /* Only the defaults that aren't zero need setting; the rest comes from the memset in
               clear_scenario. */
            adapter->tnl = 1;
            adapter->max_texture_width = 2048;
            adapter->max_texture_height = 2048;
        }
        else if (strcmp(text, "fail create") == 0)
            fail_create = 1;
        else if (strncmp(text, "create delay ", 13) == 0)
            create_delay_ms = atoi(text + 13);
        else if (!adapter)
            continue;
        else if (strncmp(text, "tnl ", 4) == 0)
            adapter->tnl = (DWORD) atoi(text + 4);
        else if (strncmp(text, "vertex_shader ", 14) == 0)
            adapter->vertex_shader_version = parse_version(text + 14, 0xFFFE0000);
        else if (strncmp(text, "pixel_shader ", 13) == 0)
            adapter->pixel_shader_version = parse_version(text + 13, 0xFFFF0000);
        else if (strncmp(text, "max_texture ", 12) == 0)
            sscanf(text + 12, "%lu %lu", &adapter->max_texture_width, &adapter->max_texture_height);
        else if (strncmp(text, "mode ", 5) == 0)
        {
            D3DDISPLAYMODE mode;
            unsigned format = 0;
            /* Values missing from a short line stay 0: "mode 640 480" gives refresh rate 0 and
               format 0. */
            memset(&mode, 0, sizeof mode);
            sscanf(text + 5, "%u %u %u %u", &mode.Width, &mode.Height, &mode.RefreshRate, &format);
            mode.Format = (D3DFORMAT) format;
            /* The array grows by one for each line, so a mode's index is its position among this
               adapter's mode lines. For the first mode the pointer is NULL and realloc allocates. */
            adapter->modes = (D3DDISPLAYMODE *) realloc(adapter->modes, (adapter->mode_count + 1) * sizeof mode);
            adapter->modes[adapter->mode_count++] = mode;
        }
        else if (strcmp(text, "fail caps") == 0)
            adapter->fail_caps = 1;
        else if (strcmp(text, "fail identifier") == 0)
            adapter->fail_identifier = 1;
        else if (strncmp(text, "fail mode ", 10) == 0 && adapter->failed_mode_count < MAX_FAILED_MODES)
            adapter->failed_modes[adapter->failed_mode_count++] = atoi(text + 10);
    }
    fclose(file);
    return 1;
}

static HRESULT WINAPI d3d8_query_interface(IDirect3D8 *iface, REFIID riid, void **object)
{
    (void) iface; (void) riid;
    *object = NULL;
    /* Every interface is refused, IUnknown included, and the caller's pointer is always set to
       NULL. */
    return E_NOINTERFACE;
}

static ULONG WINAPI d3d8_add_ref(IDirect3D8 *iface)
{
    return (ULONG) InterlockedIncrement(&((double_direct3d *) iface)->references);
}

static ULONG WINAPI d3d8_release(IDirect3D8 *iface)
{
    double_direct3d *object = (double_direct3d *) iface;
    /* Keep the result of the decrement: the object may be gone by the time the count is returned,
       so it can't be read from there again. */
    LONG references = InterlockedDecrement(&object->references);
    if (references == 0)
    {
        free(object);
        InterlockedDecrement(&live_objects);
    }
    return (ULONG) references;
}

static HRESULT WINAPI d3d8_register_software_device(IDirect3D8 *iface, void *initialize)
{
    (void) iface; (void) initialize;
    return D3DERR_INVALIDCALL;
}

static UINT WINAPI d3d8_get_adapter_count(IDirect3D8 *iface)
{
    (void) iface;
    return (UINT) adapter_count;
}

static HRESULT WINAPI d3d8_get_adapter_identifier(IDirect3D8 *iface, UINT adapter, DWORD flags,
                                                  D3DADAPTER_IDENTIFIER8 *identifier)
{
    (void) iface;
    /* The flags must match exactly, so a query with any other flags fails even for a valid
       adapter. */
    if (adapter >= (UINT) adapter_count || flags != D3DENUM_NO_WHQL_LEVEL || !identifier)
        return D3DERR_INVALIDCALL;
    /* A scenario failure returns before the output is touched, unlike a failed mode, which does
       write its values. */
    if (adapters[adapter].fail_identifier)
        return D3DERR_NOTAVAILABLE;
    memset(identifier, 0, sizeof *identifier);
    snprintf(identifier->Driver, sizeof identifier->Driver, "double%u.dll", adapter);
    /* A description as long as the field, without a terminator, when the
     * scenario asks for one that long. */
    size_t length = strlen(adapters[adapter].description);
    /* The memset above terminates shorter texts. With a 512-byte field, 511 characters still end
       in a zero, while 512 or more fill it and leave none. */
    if (length > sizeof identifier->Description)
        length = sizeof identifier->Description;
    memcpy(identifier->Description, adapters[adapter].description, length);
    identifier->VendorId = 0x1234;
    /* The ordinal serves as device id and is part of the driver name, so adapters with equal
       descriptions can still be told apart. */
    identifier->DeviceId = adapter;
    return D3D_OK;
}

static UINT WINAPI d3d8_get_adapter_mode_count(IDirect3D8 *iface, UINT adapter)
{
    (void) iface;
    if (adapter >= (UINT) adapter_count)
        return 0;
    return (UINT) adapters[adapter].mode_count;
}

static HRESULT WINAPI d3d8_enum_adapter_modes(IDirect3D8 *iface, UINT adapter, UINT mode, D3DDISPLAYMODE *result)
{
    (void) iface;
    if (adapter >= (UINT) adapter_count || mode >= (UINT) adapters[adapter].mode_count || !result)
        return D3DERR_INVALIDCALL;
    *result = adapters[adapter].modes[mode];
    /* The result has already been written here, so a caller that ignores the return code sees a
       plausible mode. The count from d3d8_get_adapter_mode_count includes failing modes. */
    for (int i = 0; i < adapters[adapter].failed_mode_count; i++)
        if (adapters[adapter].failed_modes[i] == (int) mode)
            return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

static HRESULT WINAPI d3d8_get_adapter_display_mode(IDirect3D8 *iface, UINT adapter, D3DDISPLAYMODE *mode)
{
    (void) iface; (void) adapter; (void) mode;
    /* Fails whatever the arguments and leaves the output untouched, as the check functions below
       also fail without looking at theirs. */
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI d3d8_check_device_type(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type,
                                             D3DFORMAT display_format, D3DFORMAT back_buffer_format, WINBOOL windowed)
{
    (void) iface; (void) adapter; (void) type; (void) display_format; (void) back_buffer_format; (void) windowed;
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI d3d8_check_device_format(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type,
                                               D3DFORMAT adapter_format, DWORD usage, D3DRESOURCETYPE resource_type,
                                               D3DFORMAT check_format)
{
    (void) iface; (void) adapter; (void) type; (void) adapter_format; (void) usage; (void) resource_type;
    (void) check_format;
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI d3d8_check_device_multi_sample_type(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type,
                                                          D3DFORMAT format, WINBOOL windowed,
                                                          D3DMULTISAMPLE_TYPE multi_sample_type)
{
    (void) iface; (void) adapter; (void) type; (void) format; (void) windowed; (void) multi_sample_type;
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI d3d8_check_depth_stencil_match(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type,
                                                     D3DFORMAT adapter_format, D3DFORMAT render_target_format,
                                                     D3DFORMAT depth_stencil_format)
{
    (void) iface; (void) adapter; (void) type; (void) adapter_format; (void) render_target_format;
    (void) depth_stencil_format;
    return D3DERR_INVALIDCALL;
}

static HRESULT WINAPI d3d8_get_device_caps(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type, D3DCAPS8 *caps)
{
    (void) iface;
    if (adapter >= (UINT) adapter_count || type != D3DDEVTYPE_HAL || !caps)
        return D3DERR_INVALIDCALL;
    if (adapters[adapter].fail_caps)
        return D3DERR_NOTAVAILABLE;
    const adapter_scenario *scenario = &adapters[adapter];
    memset(caps, 0, sizeof *caps);
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    /* Rasterization in hardware is always reported; "tnl 0" removes only the transform and
       lighting bit. */
    caps->DevCaps = D3DDEVCAPS_HWRASTERIZATION | (scenario->tnl ? D3DDEVCAPS_HWTRANSFORMANDLIGHT : 0);
    caps->MaxTextureWidth = scenario->max_texture_width;
    caps->MaxTextureHeight = scenario->max_texture_height;
    caps->VertexShaderVersion = scenario->vertex_shader_version;
    caps->PixelShaderVersion = scenario->pixel_shader_version;
    return D3D_OK;
}

static HMONITOR WINAPI d3d8_get_adapter_monitor(IDirect3D8 *iface, UINT adapter)
{
    (void) iface; (void) adapter;
    return NULL;
}

static HRESULT WINAPI d3d8_create_device(IDirect3D8 *iface, UINT adapter, D3DDEVTYPE type, HWND focus_window,
                                         DWORD behavior_flags, D3DPRESENT_PARAMETERS *parameters,
                                         struct IDirect3DDevice8 **device)
{
    (void) iface; (void) adapter; (void) type; (void) focus_window; (void) behavior_flags; (void) parameters;
    /* No device is ever created, and the output is cleared so that the caller isn't left with an
       old pointer. */
    if (device)
        *device = NULL;
    return D3DERR_NOTAVAILABLE;
}

/* The entries are positional and must keep the order of the methods in IDirect3D8Vtbl, since
   callers reach them by slot. */
static IDirect3D8Vtbl direct3d_vtable =
{
    d3d8_query_interface,
    d3d8_add_ref,
    d3d8_release,
    d3d8_register_software_device,
    d3d8_get_adapter_count,
    d3d8_get_adapter_identifier,
    d3d8_get_adapter_mode_count,
    d3d8_enum_adapter_modes,
    d3d8_get_adapter_display_mode,
    d3d8_check_device_type,
    d3d8_check_device_format,
    d3d8_check_device_multi_sample_type,
    d3d8_check_depth_stencil_match,
    d3d8_get_device_caps,
    d3d8_get_adapter_monitor,
    d3d8_create_device,
};

/* Reads the scenario anew on every call, so one process can play several in turn. The caller owns
   the one reference of the returned object and gives it back through Release. */
IDirect3D8 *WINAPI Direct3DCreate8(UINT sdk_version)
{
    /* The version is tested first, so a call with a wrong one leaves the loaded scenario as it
       was. */
    if (sdk_version != D3D_SDK_VERSION || !load_scenario())
        return NULL;
    /* The wait comes before the failure test, so the two combine: "create delay 200" with "fail
       create" gives NULL after about 200 ms. A missing scenario fails without waiting. */
    if (create_delay_ms > 0)
        Sleep((DWORD) create_delay_ms);
    if (fail_create)
        return NULL;
    double_direct3d *object = (double_direct3d *) calloc(1, sizeof *object);
    if (!object)
        return NULL;
    object->iface.lpVtbl = &direct3d_vtable;
    object->references = 1;
    InterlockedIncrement(&live_objects);
    return &object->iface;
}

/* For tests: how many objects have not been released yet. */
LONG WINAPI double_d3d8_live_objects(void)
{
    return live_objects;
}
