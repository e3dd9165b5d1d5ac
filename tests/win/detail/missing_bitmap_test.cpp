// A program without bitmap 120 cannot set up the Detail Level page.
#include <gtest/gtest.h>

#include "hardware_scenario.h"
#include "win_test_support.h"
#include "DETAIL.h"
#include "boxes.h"

TEST(detail_page_start_up, a_missing_check_box_picture_is_fatal)
{
    EXPECT_EXIT(
        {
            start_box_recorder();
            enumerate_scenario_adapters("adapter A\n");
            use_test_string_library();
            init_detail_page();
        },
        ::testing::ExitedWithCode(FATAL_EXIT_CODE), "BOX: Failed to find bitmap resource for listbox");
}
