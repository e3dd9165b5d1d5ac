// Pictures of the launcher in each language: the main window on every page
// (the Language Selection page with each flag) and the Controller
// Configuration window. scripts/screenshots collects them.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

#include "language_test_support.h"
#include "LANGUAGE.h"
#include "controls.h"
#include "tab_pages.h"

namespace
{

// Runs the real launcher once for each row of the language table and saves its pictures under
// names built from the row's code, such as "language_" + code + "_main". The codes come from the
// first column of LANGUAGE_TABLE and are read with the same index as languages. Each run starts
// from a new project key and must end with exit code 0 before the next begins.
#define LANGUAGE_CODE(code, flag, picture, name, lang_id, uk, locale) #code,
const char *const LANGUAGE_CODES[NUM_LANGUAGES] = { LANGUAGE_TABLE(LANGUAGE_CODE) };

// Walks the top-level windows of the class, each search going on after the last window found, and
// skips those of other processes. Returns NULL when none is left.
HWND find_process_window(DWORD process_id, const char *class_name)
{
    for (HWND window = FindWindowExA(NULL, NULL, class_name, NULL); window;
         window = FindWindowExA(NULL, window, class_name, NULL))
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process_id)
            return window;
    }
    return NULL;
}

TEST(language_screenshots, every_page_in_every_language)
{
    for (int row = 0; row < NUM_LANGUAGES; row++)
    {
        const char *code = LANGUAGE_CODES[row];
        delete_project_key();
        write_project_dword("Language", languages[row].lang_id);
        launcher_process process = start_gamecfg_at(test_program_folder() + "\\gamecfg.exe");
        HWND main_window = wait_for_launcher(process);
        ASSERT_TRUE(main_window) << code;
        save_screenshot((std::string("language_") + code + "_main").c_str());
        // Starts at 1 because the launcher opens on page 0, which the "_main" picture already
        // shows.
        for (int i = 1; i < NUM_TAB_PAGES; i++)
        {
            EXPECT_TRUE(open_tab(main_window, i, tab_pages[i].class_name)) << code << ", page " << i;
            save_screenshot((std::string("language_") + code + "_" + page_short_name(i)).c_str());
        }

        // The Controller Configuration window of the first player.
        HWND controls_page = open_tab(main_window, 3, CONTROLS_PAGE_CLASS);
        ASSERT_TRUE(controls_page) << code;
        // Posted, not sent, so the test does not wait for the click's handler and can poll for the
        // window it opens.
        PostMessageA(GetDlgItem(controls_page, CONFIGURE_BUTTON), BM_CLICK, 0, 0);
        HWND configuration = NULL;
        pump_until([&] {
            return (configuration = find_process_window(process.info.dwProcessId, "CTRL_CFG_WINDOW")) != NULL;
        }, 10000);
        EXPECT_TRUE(configuration) << code;
        if (configuration)
        {
            save_screenshot((std::string("language_") + code + "_configuration").c_str());
            // Command 0 is its Escape: it closes without the conflict check.
            PostMessageA(configuration, WM_COMMAND, 0, 0);
            // The configuration window must be gone before the main window is asked to close.
            pump_until([&] { return !IsWindow(configuration); }, 10000);
        }
        PostMessageA(main_window, WM_CLOSE, 0, 0);
        EXPECT_EQ(wait_for_exit(process, 20000), 0) << code;
        // Ends a launcher that outlived the wait, since the failed EXPECT_EQ does not stop the
        // loop.
        kill_process(process);
    }
}

} // namespace
