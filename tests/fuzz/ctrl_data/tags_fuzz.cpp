// The tag parsers on any text.
#include "fuzz_support.h"

#include "ctrl_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        fuzz_reset();
        ready = true;
    }
    native_platform::warnings.clear();
    std::string tag(reinterpret_cast<const char *>(data), size);
    std::string writable = tag;
    int button_index = 0;
    int mapping_code = control_from_tag(&writable[0], &button_index);
    if (mapping_code < -1 || mapping_code > BUTTON)
        abort();
    if (mapping_code >= 0 && !get_english_joystick_control_name(mapping_code, button_index))
        abort();
    if (mapping_code < AXIS_SLIDER_1 + 1 && mapping_code >= 0 && button_index != -1 && button_index != 0
        && button_index != 1)
        abort();
    int code = dik_code_from_tag(tag.c_str());
    char name[128];
    get_english_key_name(name, code);
    if ((code == -1) != (strcmp(name, "Unknown key") == 0))
        abort();
    keyboard_action_from_tag(tag.c_str());
    joystick_action_from_tag(tag.c_str());
    return 0;
}
