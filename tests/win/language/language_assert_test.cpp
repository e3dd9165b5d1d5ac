// The preconditions of the language unit stop the program with their own
// assertion texts.
#include <gtest/gtest.h>

#include <windows.h>

#include "LANGUAGE.h"
#include "MISC.h"
#include "REGISTRY.h"
#include "win_test_support.h"

namespace
{

void select_with(bool language_setting, bool uk_setting, int index)
{
    start_box_recorder();
    DWORD value = 1;
    sdh_language = language_setting ? add_save_data("Language", REG_DWORD, &value) : NULL;
    sdh_is_uk_english = uk_setting ? add_save_data("Is UK English", REG_DWORD, &value) : NULL;
    select_language(index);
}

const char RANGE_BOX[] =
    "BOX: ASSERT \\(language_index >= 0\\) && \\(language_index < NUM_LANGUAGES\\) \\(.*LANGUAGE\\.cpp:\\d+\\)";

TEST(language_death, select_language_needs_both_settings)
{
    EXPECT_EXIT(select_with(false, true, 0), testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT sdh_language \\(.*LANGUAGE\\.cpp:\\d+\\)");
    EXPECT_EXIT(select_with(true, false, 0), testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT sdh_is_uk_english \\(.*LANGUAGE\\.cpp:\\d+\\)");
}

TEST(language_death, select_language_needs_a_row_of_the_table)
{
    EXPECT_EXIT(select_with(true, true, NUM_LANGUAGES), testing::ExitedWithCode(FATAL_EXIT_CODE), RANGE_BOX);
    EXPECT_EXIT(select_with(true, true, -1), testing::ExitedWithCode(FATAL_EXIT_CODE), RANGE_BOX);
}

TEST(language_death, texts_need_a_loaded_library)
{
    ASSERT_EQ(current_language_string_dll_instance, (HINSTANCE) NULL);
    EXPECT_EXIT({ start_box_recorder(); refresh_main_window_texts(); },
                testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT current_language_string_dll_instance \\(.*LANGUAGE\\.cpp:\\d+\\)");
}

} // namespace
