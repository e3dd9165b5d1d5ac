// The "ctrllers.dat" reader on any bytes. Whatever it keeps must be written
// so that it reads back whole and is written again unchanged.
#include "fuzz_support.h"

static GUID test_guid(uint32_t data1, uint8_t last)
{
    GUID guid = {};
    guid.Data1 = data1;
    guid.Data2 = 0xE9A1;
    guid.Data3 = 0x11D1;
    for (int i = 0; i < 8; i++)
        guid.Data4[i] = (uint8_t) (i * 17 + last);
    return guid;
}

static void attach_devices(void)
{
    // The wheel of the golden files, and a second unit.
    GUID wheel = test_guid(0xC0FFEE01, 136), pad = test_guid(7, 0), product = {};
    add_attached_joystick("Wheel", &wheel, &product);
    add_attached_joystick("Pad", &pad, &product);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_reset();
    attach_devices();
    std::string path = fuzz_root() + "/appdata/Ostrelle/ctrllers.dat";
    char launcher_path[CONTROLLER_PATH_SIZE];
    get_controller_data_file_path(launcher_path, sizeof launcher_path);
    fuzz_write_file(path, data, size);

    read_controller_data_file();
    write_controller_data_file();
    std::string first = read_file_bytes(path);
    if (!native_platform::warnings.empty() && native_platform::warnings.back().rfind("Failed to write", 0) == 0)
        abort();

    native_platform::warnings.clear();
    clear_attached_joysticks();
    attach_devices();
    init_controller_database();
    if (read_controller_data_file() != 1 || !native_platform::warnings.empty())
        abort();
    write_controller_data_file();
    if (read_file_bytes(path) != first)
        abort();
    return 0;
}
