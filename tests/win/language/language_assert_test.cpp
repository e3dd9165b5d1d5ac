// The preconditions of the language unit stop the program with their own
// assertion texts; the flag pictures of the Language Selection page.
#include <gtest/gtest.h>

#include <windows.h>

#include "LANGUAGE.h"
#include "boxes.h"
#include "control_table.h"
#include "launcher_window.h"
#include "tab_pages.h"
#include "texts.h"
#include "REGISTRY.h"
#include "win_test_support.h"

namespace
{

// Checks select_language and refresh_main_window_texts from inside the test process, through the
// globals they share: the two setting handles, current_language and the mapped string library. The
// death tests let EXPECT_EXIT run each bad call in a child process, which must end with
// FATAL_EXIT_CODE and print the recorded assertion box. The flag test runs a real page in this
// process, so it has to put the globals back for the tests after it.
void select_with(bool language_setting, bool uk_setting, int index)
{
    start_box_recorder();
    DWORD value = 1;
    sdh_language = language_setting ? add_save_data("Language", REG_DWORD, &value) : NULL;
    sdh_is_uk_english = uk_setting ? add_save_data("Is UK English", REG_DWORD, &value) : NULL;
    select_language(index);
}

// Parentheses and the dot are escaped to match literally, and \d+ leaves the source line open, so
// edits to LANGUAGE.cpp do not break the match.
const char RANGE_BOX[] =
    "BOX: ASSERT \\(language_index >= 0\\) && \\(language_index < NUM_LANGUAGES\\) \\(Source/LANGUAGE\\.cpp:\\d+\\)";

// The picture control does not own its pictures: each flag it hands back
// is deleted, and the last one when the page closes.
TEST(language_flag, is_deleted_when_replaced_and_when_the_page_closes)
{
    program_instance = GetModuleHandleA(NULL);
    DWORD english = 9, uk = 1;
    sdh_language = add_save_data("Language", REG_DWORD, &english);
    sdh_is_uk_english = add_save_data("Is UK English", REG_DWORD, &uk);
    current_language = &languages[0];
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 380, 190, NULL, NULL, NULL, NULL);
    current_tab_page = &tab_pages[4];
    HWND page = create_language_page(parent);
    fill_language_page();
    HWND picture = GetDlgItem(page, LANGUAGE_FLAG);
    HGDIOBJ first = (HGDIOBJ) SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(OBJ_BITMAP, (int) GetObjectType(first));

    select_language(3);
    HGDIOBJ second = (HGDIOBJ) SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which is how a
    // deletion shows here.
    EXPECT_EQ(0, (int) GetObjectType(first)) << "the replaced flag is deleted";

    DestroyWindow(page);
    current_tab_page = NULL;
    EXPECT_EQ(0, (int) GetObjectType(second)) << "the last flag is deleted with the page";
    DestroyWindow(parent);
    // texts_need_a_loaded_library asserts that this handle is NULL, so it is cleared as well as
    // freed.
    FreeLibrary(current_language_string_dll_instance);
    current_language_string_dll_instance = NULL;
    free_save_data();
    delete_project_key();
}

TEST(language_death, select_language_needs_both_settings)
{
    // Index 0 is a valid row, so the absent setting is the only condition that can fail.
    EXPECT_EXIT(select_with(false, true, 0), testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT sdh_language \\(Source/LANGUAGE\\.cpp:\\d+\\)");
    EXPECT_EXIT(select_with(true, false, 0), testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT sdh_is_uk_english \\(Source/LANGUAGE\\.cpp:\\d+\\)");
}

TEST(language_death, select_language_needs_a_row_of_the_table)
{
    // Both settings exist here; NUM_LANGUAGES is one past the last row and -1 one before the
    // first, the nearest values outside the range.
    EXPECT_EXIT(select_with(true, true, NUM_LANGUAGES), testing::ExitedWithCode(FATAL_EXIT_CODE), RANGE_BOX);
    EXPECT_EXIT(select_with(true, true, -1), testing::ExitedWithCode(FATAL_EXIT_CODE), RANGE_BOX);
}

TEST(language_death, texts_need_a_loaded_library)
{
    ASSERT_EQ(current_language_string_dll_instance, (HINSTANCE) NULL);
    // The recorder starts inside the statement, so it runs in the child process that shows the
    // box.
    EXPECT_EXIT({ start_box_recorder(); refresh_main_window_texts(); },
                testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT current_language_string_dll_instance \\(Source/LANGUAGE\\.cpp:\\d+\\)");
}

} // namespace
