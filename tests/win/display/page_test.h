// Fixture shared by the Display, Audio and Detail Level page tests: one
// page of the program, opened in this process as its tab opens it, on
// empty settings; no message box may show.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include "hardware_scenario.h"
#include "win_test_support.h"

struct page_test : ::testing::Test
{
    HWND (*create_page)(HWND);
    void (*fill_page)(void);
    HWND page = NULL;

    page_test(HWND (*create)(HWND), void (*fill)(void)) : create_page(create), fill_page(fill) {}

    // Opens the page again (closing the open one), as a return to its tab does.
    void reopen()
    {
        if (page)
            close_test_page(page);
        page = open_test_page(create_page, fill_page);
    }
    HWND control(int id) { return page_control(page, id); }

    void SetUp() override
    {
        start_with_empty_settings();
        clear_recorded_boxes();
    }
    void TearDown() override
    {
        if (page)
            close_test_page(page);
        EXPECT_TRUE(recorded_boxes().empty());
    }
};
