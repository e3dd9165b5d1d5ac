// The default database reader on any bytes, for both keyboards and a few
// models, and the community database reader on the same bytes. A fatal
// box is allowed only where the reader makes one (a mapping line outside
// its block); a load served from the parsed copy must match the load
// before it exactly.
#include "fuzz_support.h"

#include <vector>

#include "ctrl_def.h"

struct load_result
{
    std::vector<action_mapping> actions;
    int controller_type;
    std::string fatal;
    std::vector<std::string> warnings;
    std::vector<std::string> debug_lines;
};

// A unit with X, Y, RX and the first slider.
static int some_axes(const GUID *, joystick_objects *objects)
{
    objects->xinput = 0;
    objects->axes = 1u << AXIS_X | 1u << AXIS_Y | 1u << AXIS_RX | 1u << AXIS_SLIDER_0;
    return 1;
}

static load_result load(const GUID *product_guid, int player_index, bool unit = false)
{
    load_result result;
    native_platform::warnings.clear();
    native_platform::debug_lines.clear();
    int count = product_guid ? NUM_JOYSTICK_ACTIONS : NUM_KEYBOARD_ACTIONS;
    const action_mapping *table = product_guid ? joystick_actions : keyboard_actions;
    result.actions.assign(table, table + count);
    result.controller_type = -2;
    try
    {
        GUID instance = {};
        instance.Data1 = 7;
        result.controller_type = unit ? load_joystick_default_mapping(result.actions.data(), &instance, product_guid,
                                                                      player_index)
                                      : load_default_mapping(result.actions.data(), product_guid, player_index);
    }
    catch (const fatal_error_exception &error)
    {
        result.fatal = error.what();
        if (result.fatal.find("Not within controller block!") == std::string::npos)
            abort();
    }
    result.warnings = native_platform::warnings;
    result.debug_lines = native_platform::debug_lines;
    return result;
}

static bool same(const load_result &a, const load_result &b)
{
    return a.actions.size() == b.actions.size()
        && memcmp(a.actions.data(), b.actions.data(), a.actions.size() * sizeof (action_mapping)) == 0
        && a.controller_type == b.controller_type && a.fatal == b.fatal && a.warnings == b.warnings
        && a.debug_lines == b.debug_lines;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_reset();
    fuzz_write_file(fuzz_root() + "/data/data/ascii/ctrllers/ctrllers.cdb", data, size);
    GUID xbox = {}, one = {};
    xbox.Data1 = 0x028E045E;
    const uint8_t tail[8] = { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' };
    memcpy(xbox.Data4, tail, 8);
    one.Data1 = 1;
    const GUID *products[] = { NULL, NULL, &xbox, &one };
    for (int i = 0; i < 4; i++)
    {
        int player_index = i == 1 ? 1 : 0;
        load_result first = load(products[i], player_index);
        load_result again = load(products[i], player_index);
        if (!same(first, again))
            abort();
    }

    // The same bytes as the community file, beside an empty ctrllers.cdb;
    // the launcher folder is named in turn two ways, so that each input is
    // read anew rather than served from the last one's parsed copy.
    static int turn = 0;
    native_platform::launcher_folder = fuzz_root() + (turn++ % 2 ? "/config/." : "/config");
    fuzz_write_file(fuzz_root() + "/data/data/ascii/ctrllers/ctrllers.cdb", data, 0);
    fuzz_write_file(fuzz_root() + "/data/data/ascii/ctrllers/sdl_ctrllers.cdb", data, size);
    set_joystick_objects_function(some_axes);
    for (const GUID *product : { &xbox, &one })
    {
        load_result first = load(product, 0, true);
        load_result again = load(product, 0, true);
        if (!same(first, again))
            abort();
    }
    set_joystick_objects_function(NULL);
    return 0;
}
