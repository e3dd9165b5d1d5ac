// The settings store against the real registry of the test prefix.
#include <gtest/gtest.h>

#include <string.h>
#include <string>

#include "boxes.h"
#include "REGISTRY.h"
#include "win_test_support.h"

namespace {

std::string stored_string(const char *name)
{
    std::string text = "<not stored>";
    read_project_string(name, &text);
    return text;
}

class registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        free_save_data();
        delete_project_key();
    }
    void TearDown() override
    {
        free_save_data();
        delete_project_key();
    }
};

TEST_F(registry, first_run_without_keys_loads_nothing_and_save_creates_them)
{
    load_settings();
    EXPECT_EQ(nullptr, first_save_data_item());
    DWORD language = 7;
    add_save_data("Language", REG_DWORD, &language);
    add_save_data("Resolution", REG_SZ, "640 x 480 x 32");
    save_settings();
    DWORD stored = 0;
    std::string text;
    ASSERT_TRUE(read_project_dword("Language", &stored));
    EXPECT_EQ(7u, stored);
    ASSERT_TRUE(read_project_string("Resolution", &text));
    EXPECT_EQ("640 x 480 x 32", text);
}

TEST_F(registry, stored_value_wins_over_the_default_after_a_restart)
{
    write_project_dword("Language", 7);
    load_settings();
    DWORD value = 9;
    save_data_handle handle = get_save_data(&value, "Language", REG_DWORD, 4, &value);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(7u, value);
}

// A save writes a registered setting only when it differs from what the
// registry last held for it; a value that was only loaded, never. What
// another program stores meanwhile shows what was written.
TEST_F(registry, a_save_writes_only_registered_settings_that_changed)
{
    write_project_dword("Language", 7);
    write_project_string("Resolution", "640 x 480 x 32");
    write_project_string("Installed By", "setup 1.2");
    load_settings();
    DWORD language = 9;
    save_data_handle sdh_language = get_save_data(&language, "Language", REG_DWORD, 4, &language);
    char text[512];
    save_data_handle sdh_resolution = get_save_data(text, "Resolution", REG_SZ, sizeof text, "");
    ASSERT_TRUE(sdh_language && sdh_resolution);

    write_project_dword("Language", 12);
    write_project_string("Resolution", "1024 x 768 x 32");
    write_project_string("Installed By", "setup 1.3");
    set_save_data(sdh_language, &language);
    set_save_data(sdh_resolution, "800 x 600 x 16");
    save_settings();
    DWORD number = 0;
    ASSERT_TRUE(read_project_dword("Language", &number));
    EXPECT_EQ(12u, number) << "an unchanged setting was written";
    EXPECT_EQ("800 x 600 x 16", stored_string("Resolution")) << "the change was not written";
    EXPECT_EQ("setup 1.3", stored_string("Installed By")) << "a value only loaded was written";

    // Written once, the same value is not written again; a change back is.
    write_project_string("Resolution", "1024 x 768 x 32");
    save_settings();
    EXPECT_EQ("1024 x 768 x 32", stored_string("Resolution"));
    set_save_data(sdh_resolution, "640 x 480 x 32");
    save_settings();
    EXPECT_EQ("640 x 480 x 32", stored_string("Resolution"));
}

// With nothing to write a save touches nothing, not even the key.
TEST_F(registry, a_save_with_nothing_to_write_leaves_the_registry_alone)
{
    write_project_dword("Language", 7);
    load_settings();
    DWORD language = 9;
    ASSERT_NE(nullptr, get_save_data(&language, "Language", REG_DWORD, 4, &language));
    delete_project_key();
    save_settings();
    EXPECT_FALSE(project_value_exists("Language"));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vornhale\\Ostrelle", 0, KEY_READ, &key));
}

TEST_F(registry, empty_string_is_stored_as_one_byte)
{
    load_settings();
    add_save_data("Audio Adapter", REG_SZ, "");
    save_settings();
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vornhale\\Ostrelle", 0, KEY_READ, &key));
    DWORD type = 0, size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Audio Adapter", NULL, &type, NULL, &size));
    RegCloseKey(key);
    EXPECT_EQ((DWORD) REG_SZ, type);
    EXPECT_EQ(1u, size);
}

TEST_F(registry, foreign_values_are_kept_and_other_types_skipped)
{
    write_project_string("Installed By", "setup 1.2");
    write_project_dword("Patch Level", 3);
    HKEY key;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Vornhale\\Ostrelle", &key);
    const BYTE blob[3] = { 1, 2, 3 };
    RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof blob);
    RegCloseKey(key);

    load_settings();
    int count = 0;
    for (save_data_item *item = first_save_data_item(); item; item = item->next)
        count++;
    EXPECT_EQ(2, count);
    DWORD level = 0;
    save_data_handle patch_level = get_save_data(&level, "Patch Level", REG_DWORD, 4, &level);
    EXPECT_EQ(3u, level);
    DWORD four = 4;
    set_save_data(patch_level, &four);
    save_settings();
    std::string text;
    ASSERT_TRUE(read_project_string("Installed By", &text));
    EXPECT_EQ("setup 1.2", text);
    ASSERT_TRUE(read_project_dword("Patch Level", &level));
    EXPECT_EQ(4u, level);
    EXPECT_TRUE(project_value_exists("Blob"));  // nothing is ever deleted
}

// Whatever the caller's buffer holds, only the default given reaches the
// store, with the type the caller reads.
TEST_F(registry, value_of_the_wrong_type_gives_way_to_the_default_given)
{
    write_project_string("Envmapping", "complex");
    write_project_dword("Display Adapter", 0x6A);
    load_settings();
    DWORD value = 0xCCCCCCCC;
    const DWORD simple = 1;
    ASSERT_NE(nullptr, get_save_data(&value, "Envmapping", REG_DWORD, 4, &simple));
    EXPECT_EQ(1u, value);
    char text[64];
    memset(text, 'j', sizeof text);
    ASSERT_NE(nullptr, get_save_data(text, "Display Adapter", REG_SZ, sizeof text, "First Card"));
    EXPECT_STREQ("First Card", text);
    save_settings();
    DWORD stored = 0;
    ASSERT_TRUE(read_project_dword("Envmapping", &stored));
    EXPECT_EQ(1u, stored);
    std::string adapter;
    ASSERT_TRUE(read_project_string("Display Adapter", &adapter));
    EXPECT_EQ("First Card", adapter);
}

// Values the store cannot hold unchanged: a binary record of 1,200 bytes, a
// name of 70 characters, a string with a NUL inside. Loading goes on without
// them, and saving leaves them as they are. One of our own names with a
// string too long for the store, or with a NUL inside, is left out too, so
// that its page adds its default.
TEST_F(registry, values_the_store_cannot_hold_unchanged_are_skipped_and_kept)
{
    std::string record(1200, '\0');
    for (size_t i = 0; i < record.size(); i++)
        record[i] = (char) (i * 7);
    std::string long_name(70, 'v');
    const std::string notes("lap 1\0lap 2\0", 12);
    write_project_value("Lap Records", REG_BINARY, record);
    write_project_dword(long_name.c_str(), 77);
    write_project_value("Notes", REG_SZ, notes);
    write_project_string("Audio Adapter", std::string(600, 'a').c_str());
    write_project_value("Resolution", REG_SZ, std::string("800 x 600 x 16\0x\0", 17));
    write_project_dword("Language", 7);

    start_box_recorder();
    clear_recorded_boxes();
    load_settings();
    EXPECT_TRUE(recorded_boxes().empty());
    int count = 0;
    for (save_data_item *item = first_save_data_item(); item; item = item->next)
        count++;
    EXPECT_EQ(1, count);
    char text[512];
    EXPECT_EQ(nullptr, get_save_data(text, "Audio Adapter", REG_SZ, sizeof text, ""));
    EXPECT_EQ(nullptr, get_save_data(text, "Resolution", REG_SZ, sizeof text, ""));

    save_settings();
    const struct { const char *name; DWORD type; std::string bytes; } kept[] = {
        { "Lap Records", REG_BINARY, record },
        { long_name.c_str(), REG_DWORD, std::string("\x4d\0\0\0", 4) },
        { "Notes", REG_SZ, notes },
    };
    for (const auto &k : kept)
        EXPECT_TRUE(project_value_is(k.name, k.type, k.bytes));
}

// A string followed by NULs only, as programs that write their buffer's
// size leave it, is that string; the store keeps it and writes nothing.
TEST_F(registry, a_string_padded_with_nuls_is_its_text)
{
    const struct { const char *name; std::string stored; const char *text; } cases[] = {
        { "Resolution", std::string("1024 x 768 x 16\0\0", 17), "1024 x 768 x 16" },
        { "Display Adapter", std::string("Card\0\0\0\0", 8), "Card" },
        { "Audio Adapter", std::string("\0\0", 2), "" },
        { "Player 1 Controller", std::string("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\0\0\0", 41),
          "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}" },
    };
    for (const auto &c : cases)
        write_project_value(c.name, REG_SZ, c.stored);
    load_settings();
    for (const auto &c : cases)
    {
        char text[512] = "?";
        save_data_handle handle = get_save_data(text, c.name, REG_SZ, sizeof text, "default");
        ASSERT_NE(nullptr, handle) << c.name;
        EXPECT_STREQ(c.text, text) << c.name;
        EXPECT_EQ(strlen(c.text) + 1, handle->length) << c.name;
    }
    save_settings();
    for (const auto &c : cases)
        EXPECT_TRUE(project_value_is(c.name, REG_SZ, c.stored)) << c.name;
}

TEST_F(registry, string_longer_than_the_field_is_cut)
{
    std::string long_text(700, 'a');
    save_data_handle handle = add_save_data("Resolution", REG_SZ, long_text.c_str());
    EXPECT_EQ(512u, handle->length);
    char buffer[512];
    ASSERT_EQ(handle, get_save_data(buffer, "Resolution", REG_SZ, sizeof buffer, ""));
    EXPECT_EQ(std::string(511, 'a'), buffer);
}

TEST_F(registry, name_of_63_characters_is_accepted)
{
    std::string name(63, 'n');
    DWORD value = 1;
    EXPECT_NE(nullptr, add_save_data(name.c_str(), REG_DWORD, &value));
}

using registry_death = registry;

TEST_F(registry_death, name_of_64_characters_fails_the_assertion)
{
    std::string name(64, 'n');
    DWORD value = 1;
    EXPECT_EXIT({ start_box_recorder(); add_save_data(name.c_str(), REG_DWORD, &value); },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT strlen \\(name\\) < sizeof \\(save_data_item\\.name\\) \\(Source/REGISTRY\\.cpp:\\d+\\)");
}

// In any case: the registry would take both names for one value.
TEST_F(registry_death, adding_a_name_twice_fails_the_assertion)
{
    DWORD value = 1;
    add_save_data("Language", REG_DWORD, &value);
    for (const char *again : { "Language", "LANGUAGE" })
        EXPECT_EXIT({ start_box_recorder(); add_save_data(again, REG_DWORD, &value); },
                    ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                    "BOX: ASSERT strcmp \\(name, sd_ptr->name\\) \\(") << again;
}

}
