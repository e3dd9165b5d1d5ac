// Boxes, assertions, fatal errors and debug output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MISC.h"
#include "boxes.h"
#include "main.h"
#include "launcher_window.h"
#include "tab_pages.h"
#include "win_test_support.h"

namespace {

std::vector<std::string> debug_output;

// OutputDebugStringA raises this exception; a vectored handler sees each
// call before any debugger would.
LONG CALLBACK record_debug_output(EXCEPTION_POINTERS *pointers)
{
    EXCEPTION_RECORD *record = pointers->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
    {
        debug_output.push_back(std::string((const char *) record->ExceptionInformation[1],
                                           record->ExceptionInformation[0] - 1));
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(diagnostics, warning_box_shows_its_text_with_the_launchers_caption_and_returns)
{
    start_box_recorder();
    clear_recorded_boxes();
    int result = warning_box("Failed to write to \"%s\"", "C:\\x");
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(1u, recorded_boxes().size());
    EXPECT_EQ("Failed to write to \"C:\\x\"", recorded_boxes()[0].text);
    EXPECT_EQ(MAIN_WINDOW_CAPTION, recorded_boxes()[0].title);
    EXPECT_EQ(NULL, recorded_boxes()[0].owner);
}

TEST(diagnostics, long_message_is_cut_to_the_buffer)
{
    start_box_recorder();
    clear_recorded_boxes();
    std::string long_text(3000, 'x');
    warning_box("%s", long_text.c_str());
    ASSERT_EQ(1u, recorded_boxes().size());
    std::string lines(MESSAGE_BUFFER_SIZE - 1, 'x');
    for (size_t at = LONGEST_BOX_RUN; at < lines.size(); at += LONGEST_BOX_RUN + 1)
        lines.insert(at, "\n");
    EXPECT_EQ(lines, recorded_boxes()[0].text);
}

// A run without spaces (a path) wider than a box may be breaks after a
// backslash, or where it must when it has none in reach; spaces and line
// breaks start a new run.
TEST(diagnostics, long_runs_break_after_a_backslash)
{
    const std::string a(40, 'a'), b(40, 'b'), c(70, 'c');
    const struct { std::string text, shown; } cases[] =
    {
        { "short \"C:\\x\"", "short \"C:\\x\"" },
        { "\"C:\\" + a + "\\" + b + "\\f.dat\"", "\"C:\\" + a + "\\\n" + b + "\\f.dat\"" },
        { c, c.substr(0, 64) + "\n" + c.substr(64) },
        { a + " " + a + "\n" + a, a + " " + a + "\n" + a },
    };
    for (const auto &test : cases)
    {
        char shown[512];
        break_long_runs(test.text.c_str(), shown, sizeof shown);
        EXPECT_EQ(test.shown, shown);
    }
}

TEST(diagnostics, debug_print_writes_two_lines_for_two_calls)
{
    PVOID handler = AddVectoredExceptionHandler(1, record_debug_output);
    debug_output.clear();
    debug_print("first %d", 1);
    debug_print("second");
    RemoveVectoredExceptionHandler(handler);
    std::vector<std::string> expected = { "first 1", "\n", "second", "\n" };
    EXPECT_EQ(expected, debug_output);
}

TEST(diagnostics_death, fatal_error_shows_its_box_and_ends_with_code_1)
{
    EXPECT_EXIT({ start_box_recorder(); fatal_error("Failed to create font"); },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE), "BOX: Failed to create font");
}

TEST(diagnostics_death, failed_assertion_names_expression_path_and_line)
{
    int adapter_index = 3;
    EXPECT_EXIT({ start_box_recorder(); ASSERT ((adapter_index >= 0) && (adapter_index < 2)); },
                ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: ASSERT \\(adapter_index >= 0\\) && \\(adapter_index < 2\\) \\(tests/win/shell/diagnostics_test\\.cpp:\\d+\\)");
}

HWND create_failing_page(HWND)
{
    fatal_error("Failed to create audio window (%ld)", 8L);
}

void open_a_page_whose_creation_fails(void)
{
    start_box_recorder();
    tab_pages[1].create = create_failing_page;
    open_tab_page(1);
}

// The page's own box only: its window was never made, so there is nothing
// to destroy on the way out (no "Failed to destroy window (1400)").
TEST(diagnostics_death, fatal_error_inside_a_pages_creation_shows_one_box)
{
    EXPECT_EXIT(open_a_page_whose_creation_fails(), ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: Failed to create audio window \\(8\\)\\s*$");
}

tab_page_struct broken_page = { 0, "Broken", (HWND) (INT_PTR) 0x1234, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };

void fail_with_a_broken_page_open(void)
{
    start_box_recorder();
    set_shut_down_function(shut_down_launcher);
    current_tab_page = &broken_page;
    fatal_error("first");
}

// A fatal error inside the clean-up (here: a page whose window is already
// gone) shows its box and ends at once, without a second clean-up.
TEST(diagnostics_death, fatal_error_during_release_all_ends_at_once)
{
    EXPECT_EXIT(fail_with_a_broken_page_open(), ::testing::ExitedWithCode(FATAL_EXIT_CODE),
                "BOX: first\\s+BOX: Failed to destroy window \\(\\d+\\)\\s*$");
}

}
