// Which modes the Display page offers, in what order and under which text,
// which entry it selects, and the detail defaults of an adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_logic.h"
#include "native_platform.h"

// Checks the display rules with tables of cases: the bit depth of a format code, the resolution
// list and its default entry, and the detail defaults. The codes below are the formats that the
// modes and entries of those cases carry. The list cases go through offered, which builds the
// entries and turns each into its text, so they compare what a player would read. The default
// entry and the detail defaults are checked on hand-written input and don't depend on the list
// builder.
enum
{
    R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24, A1R5G5B5 = 25,
    A4R4G4B4 = 26, R3G3B2 = 27, A8 = 28, A8R3G3B2 = 29, X4R4G4B4 = 30, A2B10G10R10 = 31,
    G16R16 = 34, A8P8 = 40, P8 = 41, L8 = 50, A8L8 = 51, A4L4 = 52,
};

TEST(format_bit_depth, every_listed_code_and_some_others)
{
    // Unused bits count towards the depth, so X8R8G8B8 gives 32 and X1R5G5B5 gives 16. The codes
    // with -1 include neighbours of known ones, such as 19, 33 and 53, which a range check would
    // wrongly let through.
    const struct { uint32_t format; int depth; } cases[] =
    {
        { R8G8B8, 24 },
        { A8R8G8B8, 32 }, { X8R8G8B8, 32 }, { A2B10G10R10, 32 }, { G16R16, 32 },
        { R5G6B5, 16 }, { X1R5G5B5, 16 }, { A1R5G5B5, 16 }, { A4R4G4B4, 16 }, { A8R3G3B2, 16 },
        { X4R4G4B4, 16 }, { A8P8, 16 }, { A8L8, 16 },
        { R3G3B2, 8 }, { A8, 8 }, { P8, 8 }, { L8, 8 }, { A4L4, 8 },
        { 0, -1 }, { 19, -1 }, { 32, -1 }, { 33, -1 }, { 35, -1 }, { 42, -1 }, { 53, -1 },
        { 0x31545844 /* DXT1 */, -1 }, { 0xFFFFFFFFu, -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.depth, get_format_bit_depth(c.format)) << "format " << c.format;
}

static std::vector<std::string> offered(const std::vector<display_mode_record> &modes, int pixel_shaders)
{
    // The spare entry keeps the array from being empty when there are no modes. The capacity
    // passed below is still the number of modes, which is enough as each mode gives at most one
    // entry.
    std::vector<resolution_entry> entries(modes.size() + 1);
    int count = build_resolution_entries(modes.data(), (int) modes.size(), pixel_shaders, entries.data(),
                                         (int) modes.size());
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++)
    {
        char text[64];
        format_resolution_entry(&entries[i], text, sizeof text);
        texts.push_back(text);
    }
    return texts;
}

typedef std::vector<std::string> texts;

struct resolution_case
{
    const char *what;
    std::vector<display_mode_record> modes;
    int pixel_shaders;
    texts expected;
};

TEST(resolution_list, filter_de_duplication_and_order)
{
    // A mode is width, height, refresh rate and format. Duplicates are matched on size and format,
    // so 800 x 600 in R5G6B5 at 60 and 75 gives one entry, while X1R5G5B5 adds a second with the
    // same text. Both dimensions have a minimum: 600 x 800 goes because of its width and 640 x 400
    // because of its height. Format 0 drops the mode, but another unknown code stays with depth
    // -1. Pixel shaders reverse the order of the depths only; width and height rise either way.
    const resolution_case cases[] =
    {
        { "refresh rates of one mode are offered once",
          { { 640, 480, 60, X8R8G8B8 }, { 640, 480, 75, X8R8G8B8 }, { 640, 480, 85, X8R8G8B8 } }, 1,
          { "640 x 480 x 32" } },
        { "two formats of one depth give two entries with the same text",
          { { 800, 600, 60, R5G6B5 }, { 800, 600, 60, X1R5G5B5 }, { 800, 600, 75, R5G6B5 } }, 0,
          { "800 x 600 x 16", "800 x 600 x 16" } },
        { "nothing below 640 x 480, no unknown format (a failed query)",
          { { 320, 240, 60, R5G6B5 }, { 512, 384, 60, R5G6B5 }, { 640, 400, 60, R5G6B5 },
            { 600, 800, 60, R5G6B5 }, { 1024, 768, 60, 0 }, { 640, 480, 60, R5G6B5 } }, 0,
          { "640 x 480 x 16" } },
        { "with pixel shaders: deepest first, then width, then height",
          { { 1024, 768, 60, R5G6B5 }, { 800, 600, 60, X8R8G8B8 }, { 640, 480, 60, P8 },
            { 640, 512, 60, X8R8G8B8 }, { 640, 480, 60, X8R8G8B8 }, { 640, 480, 60, R5G6B5 },
            { 1280, 1024, 60, R8G8B8 } }, 1,
          { "640 x 480 x 32", "640 x 512 x 32", "800 x 600 x 32", "1280 x 1024 x 24",
            "640 x 480 x 16", "1024 x 768 x 16", "640 x 480 x 8" } },
        { "without pixel shaders: shallowest first",
          { { 1024, 768, 60, R5G6B5 }, { 800, 600, 60, X8R8G8B8 }, { 640, 480, 60, P8 },
            { 640, 480, 60, X8R8G8B8 }, { 640, 480, 60, R5G6B5 } }, 0,
          { "640 x 480 x 8", "640 x 480 x 16", "1024 x 768 x 16", "640 x 480 x 32", "800 x 600 x 32" } },
        { "an unknown depth reads 65535 and sorts as -1",
          { { 640, 480, 60, X8R8G8B8 }, { 800, 600, 60, 0x31545844 } }, 0,
          { "800 x 600 x 65535", "640 x 480 x 32" } },
        { "a mode after a failed one with the same size is kept",
          { { 640, 480, 60, 0 }, { 640, 480, 60, R5G6B5 } }, 0,
          { "640 x 480 x 16" } },
        { "no modes at all", {}, 1, {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, offered(c.modes, c.pixel_shaders)) << c.what;
}

TEST(resolution_list, texts_are_unsigned_16_bit_numbers)
{
    // Each number is cut to its low 16 bits: 70000 - 65536 = 4464, 65536 becomes 0 and a depth of
    // -1 reads 65535.
    const struct { resolution_entry entry; const char *text; } cases[] =
    {
        { { 640, 480, 32, X8R8G8B8 }, "640 x 480 x 32" },
        { { 1600, 1200, -1, 99 }, "1600 x 1200 x 65535" },
        { { 70000, 65536, 16, R5G6B5 }, "4464 x 0 x 16" },
    };
    for (const auto &c : cases)
    {
        char text[64];
        format_resolution_entry(&c.entry, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(resolution_list, never_holds_more_than_its_capacity)
{
    // Empties the debug lines of earlier tests, as the count below must come from this call alone.
    native_platform::reset();
    std::vector<display_mode_record> modes;
    // The widths run from 640 to 789, so no mode is a duplicate and only the capacity can shorten
    // the list.
    for (uint32_t i = 0; i < 150; i++)
        modes.push_back({ 640 + i, 480, 60, X8R8G8B8 });
    std::vector<resolution_entry> entries(100);
    EXPECT_EQ(100, build_resolution_entries(modes.data(), 150, 1, entries.data(), 100));
    // One line reports the overflow, not one for each of the 50 modes that didn't fit.
    EXPECT_EQ(1u, native_platform::debug_lines.size());
    // The same modes with enough room all come through, which rules out the filter as the reason
    // for the 100 above.
    EXPECT_EQ(150u, offered(modes, 1).size());
}

struct default_case
{
    const char *what;
    std::vector<resolution_entry> entries;
    int pixel_shaders;
    int expected;
};

TEST(resolution_list, default_entry)
{
    // The preferred depth is 32 with pixel shaders and 16 without. The choice is 640 x 480 at that
    // depth, then the first entry of that depth, then entry 0. The depth comes before the size:
    // 1024 x 768 x 24 is chosen over a later 640 x 480 x 16 when 32 is wanted. An empty list gives
    // -1, which is not a usable index.
    const default_case cases[] =
    {
        { "640 x 480 x 32 with pixel shaders",
          { { 640, 480, 16, R5G6B5 }, { 800, 600, 32, X8R8G8B8 }, { 640, 480, 32, X8R8G8B8 } }, 1, 2 },
        { "640 x 480 x 16 without",
          { { 640, 480, 32, X8R8G8B8 }, { 640, 480, 16, R5G6B5 } }, 0, 1 },
        { "the first of two 640 x 480 x 16 entries",
          { { 800, 600, 16, R5G6B5 }, { 640, 480, 16, X1R5G5B5 }, { 640, 480, 16, R5G6B5 } }, 0, 1 },
        { "no 640 x 480: the first entry of the preferred depth",
          { { 800, 600, 16, R5G6B5 }, { 1024, 768, 32, X8R8G8B8 }, { 1280, 1024, 32, X8R8G8B8 } }, 1, 1 },
        { "no entry of the preferred depth: the first entry",
          { { 640, 480, 8, P8 }, { 640, 480, 32, X8R8G8B8 } }, 0, 0 },
        { "640 x 480 only at another depth: the first entry",
          { { 1024, 768, 24, R8G8B8 }, { 640, 480, 16, R5G6B5 } }, 1, 0 },
        { "empty list", {}, 1, -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, choose_default_resolution(c.entries.data(), (int) c.entries.size(), c.pixel_shaders))
            << c.what;
}

TEST(detail_defaults, from_the_adapter_capabilities)
{
    // Shadows are available only with T&L, and environment mapping needs T&L or either kind of
    // shader. Shadows also start switched off when the width or the height is exactly 256. That is
    // no lower limit: 128 x 128 keeps them on, while 512 x 256 turns them off because of its
    // height. T&L is passed as 0x10000, so a test for exactly 1 would miss it.
    const struct
    {
        const char *what;
        int width, height, tnl, vertex_shaders, pixel_shaders;
        int shadows, available, envmapping;
    } cases[] =
    {
        { "T&L, 2048 x 2048", 2048, 2048, 0x10000, 0, 0, 1, 1, 1 },
        { "no T&L, no shaders", 2048, 2048, 0, 0, 0, 0, 0, 0 },
        { "no T&L, pixel shaders", 2048, 2048, 0, 0, 1, 0, 0, 1 },
        { "no T&L, vertex shaders", 2048, 2048, 0, 1, 0, 0, 0, 1 },
        { "T&L, width 256", 256, 2048, 0x10000, 0, 0, 0, 1, 1 },
        { "T&L, height 256", 2048, 256, 0x10000, 1, 1, 0, 1, 1 },
        { "T&L, 128 x 128 is not 256", 128, 128, 0x10000, 0, 0, 1, 1, 1 },
        { "T&L, 512 x 256", 512, 256, 0x10000, 0, 0, 0, 1, 1 },
    };
    for (const auto &c : cases)
    {
        // The capabilities are passed in as plain numbers, so no adapter is needed to run the
        // cases.
        detail_defaults d = compute_detail_defaults_for(c.width, c.height, c.tnl, c.vertex_shaders, c.pixel_shaders);
        EXPECT_EQ(c.shadows, d.dynamic_shadows) << c.what;
        EXPECT_EQ(c.available, d.dynamic_shadows_available) << c.what;
        EXPECT_EQ(c.envmapping, d.envmapping) << c.what;
    }
}
