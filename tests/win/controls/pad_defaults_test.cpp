// The defaults a pad seen for the first time gets, on gamecfg.exe as a
// player runs it: pads that only SDL's community database names, in each
// of its shapes, a pad on an XInput driver whose ids no database knows,
// and a model that ctrllers.cdb and SDL's database both name. DirectInput
// is the test double; the bindings are read from the "ctrllers.dat" that
// the launcher writes at its start.
#include <gtest/gtest.h>

#include <windows.h>
#include <ctype.h>
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "win_test_support.h"

namespace {

// The axis objects of the double's scenario, by their offsets.
const char X[] = "axis 0 0 65535\n", Y[] = "axis 4 0 65535\n", Z[] = "axis 8 0 65535\n",
           RX[] = "axis 12 0 65535\n", RY[] = "axis 16 0 65535\n", RZ[] = "axis 20 0 65535\n",
           SLIDER[] = "slider 24\n";

// Windows' product GUID of a HID device.
GUID product_guid(unsigned short vendor, unsigned short product)
{
    GUID guid = { (unsigned long) product << 16 | vendor, 0, 0, { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' } };
    return guid;
}

struct pad_case
{
    const char *shape;
    const char *name;
    unsigned short vendor, product;
    // The scenario's lines after the controller: its objects, its path.
    std::string objects;
    // Lines the pad's map for the first player holds.
    std::vector<std::string> bindings;
};

void PrintTo(const pad_case &c, std::ostream *out) { *out << c.shape; }

const pad_case CASES[] =
{
    { "triggers as buttons", "8BitDo 64", 0x2DC8, 0x3019, std::string(X) + Y + RX + RY,
      { "\"Accelerate\"=\"Button 9\"=12:9", "\"Brake\"=\"Button 8\"=12:8", "\"Steer Left\"=\"X Axis -\"=0:0",
        "\"Steer Right\"=\"X Axis +\"=0:1", "\"User Interface - Select\"=\"Button 0\"=12:0",
        "\"Handbrake\"=\"Button 0\"=12:0", "\"Pause Menu\"=\"Button 11\"=12:11",
        // Its mapping has no X or Y button.
        "\"Change View\"=\"UNMAPPED\"=-1:-1", "\"Look Behind\"=\"UNMAPPED\"=-1:-1" } },
    { "both triggers on one axis", "HORI Fighting Commander OCTA", 0x0F0D, 0x0164, std::string(X) + Y + Z + RX + RY,
      { "\"Accelerate\"=\"Z Axis -\"=2:0", "\"Brake\"=\"Z Axis +\"=2:1", "\"Pause Menu\"=\"Button 7\"=12:7",
        "\"Select Vehicle 1 / Team Block\"=\"POV (Left)\"=8:-1" } },
    // The objects as a device may list them, out of the order of offsets.
    { "triggers on their own axes", "8BitDo GameCube", 0x2DC8, 0x286A, std::string(RZ) + X + RY + Y + Z + RX,
      { "\"Accelerate\"=\"RY Axis +\"=4:1", "\"Brake\"=\"RZ Axis +\"=5:1", "\"Steer Left\"=\"X Axis -\"=0:0",
        "\"User Interface - Back\"=\"Button 3\"=12:3" } },
    // SDL's fifth and sixth axes of a unit without Z.
    { "triggers on their own axes, a unit without Z", "8BitDo GameCube", 0x2DC8, 0x286A,
      std::string(X) + Y + RX + RY + RZ + SLIDER,
      { "\"Accelerate\"=\"RZ Axis +\"=5:1", "\"Brake\"=\"Slider 1 +\"=6:1" } },
    { "a d-pad given as buttons", "4Play Adapter", 0x16D0, 0x0D04, std::string(X) + Y + Z + RX + RY,
      { "\"User Interface - Up\"=\"Button 10\"=12:10", "\"User Interface - Down\"=\"Button 11\"=12:11",
        "\"User Interface - Left\"=\"Button 12\"=12:12", "\"User Interface - Right\"=\"Button 13\"=12:13",
        "\"Select Vehicle 1 / Team Block\"=\"Button 12\"=12:12", "\"Cancel Team Order\"=\"Button 11\"=12:11",
        "\"Accelerate\"=\"Button 9\"=12:9" } },
    { "an XInput pad of unknown ids", "Controller (Arcade Pad for Windows)", 0x1209, 0xBEEF,
      std::string(X) + Y + Z + RX + RY +
          "path \\\\?\\hid#vid_1209&pid_beef&ig_00#9&2c3e1f2b&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}\n",
      { "\"Accelerate\"=\"Z Axis -\"=2:0", "\"Brake\"=\"Z Axis +\"=2:1", "\"User Interface - Select\"=\"Button 0\"=12:0",
        "\"Change View\"=\"Button 3\"=12:3", "\"Pause Menu\"=\"Button 7\"=12:7",
        "\"Select Vehicle 2 / Team Draft\"=\"POV (Right)\"=9:-1" } },
    // The same ids on a driver of its own: the fallback.
    { "a pad of unknown ids on another driver", "Arcade Pad", 0x1209, 0xBEEF, std::string(X) + Y + Z + RX + RY,
      { "\"Accelerate\"=\"Y Axis +\"=1:1", "\"Brake\"=\"Y Axis -\"=1:0", "\"User Interface - Select\"=\"Button 0\"=12:0",
        "\"Pause Menu\"=\"UNMAPPED\"=-1:-1" } },
    // ctrllers.cdb puts Select on the button in the place of Xbox's A;
    // SDL's database on the button labelled A.
    { "a model that ctrllers.cdb and SDL's database both name", "Pro Controller", 0x057E, 0x2009,
      std::string(X) + Y + RX + RY,
      { "\"User Interface - Select\"=\"Button 1\"=12:1", "\"User Interface - Back\"=\"Button 0\"=12:0" } },
};

struct pad_defaults : first_start_test, ::testing::WithParamInterface<pad_case> {};

// The first player's part of the file.
std::string first_player_part(const std::string &file)
{
    size_t second = file.find("PLAYER 2:");
    return file.substr(0, second);
}

TEST_P(pad_defaults, a_pad_seen_for_the_first_time_gets_its_layout)
{
    const pad_case &c = GetParam();
    write_dinput8_scenario(controller_line(c.name, make_guid(0x5EED, 1), product_guid(c.vendor, c.product)) +
                           c.objects);
    launcher = start_gamecfg();
    ASSERT_TRUE(launcher.started);
    HWND main = wait_for_ready_launcher(launcher, 30000);
    ASSERT_NE(nullptr, main);
    std::string part = first_player_part(data_file_bytes());
    ASSERT_NE(part.find("JOYSTICK MAPPINGS:1"), std::string::npos) << part;
    for (const std::string &line : c.bindings)
        EXPECT_NE(part.find("\t\t\t" + line + "\r\n"), std::string::npos) << line << " in\n" << part;
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, wait_for_exit(launcher, 15000));
}

INSTANTIATE_TEST_SUITE_P(shapes, pad_defaults, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<pad_case> &info) {
                             std::string name;
                             for (const char *p = info.param.shape; *p; p++)
                                 name += isalnum((unsigned char) *p) ? *p : '_';
                             return name;
                         });
}
