// A tab page placed after the Language Selection page: the launcher,
// started in this process with its page table reordered, labels every tab
// in the stored language, however the pages are ordered.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string>
#include <utility>

#include "LANGUAGE.h"
#include "main.h"
#include "launcher_window.h"
#include "tab_pages.h"
#include "language_test_support.h"

namespace
{

const DWORD GERMAN = 7;

TEST(tab_after_language, is_labelled_in_the_stored_language)
{
    delete_project_key();
    write_project_dword("Language", GERMAN);
    start_box_recorder();
    // The Controllers page after Language Selection.
    int language = NUM_TAB_PAGES - 1;
    ASSERT_EQ(tab_pages[language].on_inserted, init_language) << "the table's last row is no longer Language Selection";
    std::swap(tab_pages[language], tab_pages[language - 1]);
    start_launcher(GetModuleHandleA(NULL));

    ASSERT_EQ(NUM_TAB_PAGES, TabCtrl_GetItemCount(main_tab_control));
    for (int i = 0; i < NUM_TAB_PAGES; i++)
    {
        std::string expected = library_text("str_ger.dll", tab_pages[i].label_id);
        std::string shown = remote_tab_label(main_tab_control, i);
        EXPECT_EQ(expected, shown) << "tab " << i << " (\"" << tab_pages[i].name << "\", text id "
                                   << tab_pages[i].label_id << ")"
                                   << (shown == tab_pages[i].name ? " still shows its built-in English: it was not "
                                                                    "relabelled from str_ger.dll"
                                                                  : "");
    }
    DestroyWindow(main_window);
    delete_project_key();
}

} // namespace
