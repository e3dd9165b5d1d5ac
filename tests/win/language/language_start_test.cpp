// The language choice of the real launcher: the first start in the
// locale of the test (one CTest test per locale), stored choices, the
// Language Selection page and a missing string library.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "LANGUAGE.h"
#include "AUDIO.h"
#include "DETAIL.h"
#include "controls.h"
#include "display.h"
#include "control_table.h"
#include "tab_pages.h"
#include "string_ids.h"
#include "language_test_support.h"

namespace
{


// The language that each test locale selects on a first start: each row's
// own locale, and locales of other kinds (CMakeLists.txt runs them all):
// sub-languages do not matter; languages without a row get English.
struct locale_case
{
    const char *locale;
    DWORD lang_id;
};
#define LOCALE_CASE(code, flag, picture, name, lang_id, uk, locale) { locale ".UTF-8", lang_id },
const locale_case LOCALE_CASES[] =
{
    LANGUAGE_TABLE(LOCALE_CASE)
    { "de_AT.UTF-8", LANG_GERMAN },
    { "pt_PT.UTF-8", LANG_ENGLISH },
    { "ja_JP.UTF-8", LANG_ENGLISH },
};

// The row that the locale of this test run (and so of the launcher it
// starts) gives, or -1 when no case knows the locale.
int locale_row(void)
{
    const char *locale = getenv("LC_ALL");
    for (const locale_case &entry : LOCALE_CASES)
        if (locale && strcmp(locale, entry.locale) == 0)
            for (int row = 0; row < NUM_LANGUAGES; row++)
                if (languages[row].lang_id == entry.lang_id)
                    return row;
    return -1;
}

std::string gamecfg_path(void)
{
    return test_program_folder() + "\\gamecfg.exe";
}

// The launcher's main window shows the texts of this library.
void expect_main_window_in(HWND main_window, const char *library)
{
    std::vector<std::string> labels = tab_labels(main_window);
    ASSERT_EQ(labels.size(), (size_t) NUM_TAB_PAGES);
    for (int i = 0; i < NUM_TAB_PAGES; i++)
        EXPECT_EQ(labels[i], library_text(library, tab_pages[i].label_id))
            << library << ", tab " << i << " (text id " << tab_pages[i].label_id << ")"
            << (labels[i] == tab_pages[i].name && strcmp(library, "str_eng.dll") != 0
                    ? ": it still shows its built-in English, so it was not relabelled from the library "
                      "(refresh_main_window_texts, from the language's set-up and select_language)"
                    : "");
    EXPECT_EQ(window_text_of(run_game_button_of(main_window)), library_text(library, IDS_MAIN_RUN_GAME)) << library;
    EXPECT_EQ(window_text_of(main_window), library_text(library, IDS_MAIN_CAPTION)) << library;
}

void expect_stored_language(DWORD lang_id, DWORD is_uk_english)
{
    DWORD value = 0;
    EXPECT_TRUE(read_project_dword("Language", &value));
    EXPECT_EQ(value, lang_id);
    EXPECT_TRUE(read_project_dword("Is UK English", &value));
    EXPECT_EQ(value, is_uk_english);
}

// One run of the launcher per test. TearDown ends a launcher that a failed
// test left running: CTest waits for every process that holds the test's
// output.
struct launcher_run : ::testing::Test
{
    launcher_process process = {};
    HWND main_window = NULL;

    // Starts gamecfg.exe on a new project key that holds these settings
    // (none for a negative value) and waits for its main window.
    void start(int language = -1, int is_uk_english = -1)
    {
        delete_project_key();
        if (language >= 0)
            write_project_dword("Language", (DWORD) language);
        if (is_uk_english >= 0)
            write_project_dword("Is UK English", (DWORD) is_uk_english);
        process = start_gamecfg_at(gamecfg_path());
        ASSERT_TRUE(process.started);
        main_window = wait_for_launcher(process);
        ASSERT_TRUE(main_window);
    }

    // Closes the launcher with its close box; it must end normally.
    void close_launcher(void)
    {
        PostMessageA(main_window, WM_CLOSE, 0, 0);
        EXPECT_EQ(wait_for_exit(process, 20000), 0);
    }

    void TearDown() override { kill_process(process); }
};

// The suites of the test names (the locale runs select the first two).
using first_start = launcher_run;
using stored_language = launcher_run;
using language_page = launcher_run;
using string_library = launcher_run;

// The launcher stores and shows the language of this row of the list.
void expect_language_of_row(int row, HWND main_window)
{
    const language_struct &language = languages[row];
    expect_stored_language(language.lang_id, language.is_uk_english);
    expect_main_window_in(main_window, language.library);
}

struct rgb
{
    int red, green, blue;
};

rgb screen_pixel(HWND window, int x, int y)
{
    POINT point = { x, y };
    ClientToScreen(window, &point);
    HDC screen = GetDC(NULL);
    COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(NULL, screen);
    return { GetRValue(colour), GetGValue(colour), GetBValue(colour) };
}

// Inside its sunken edge the picture control is the size of its picture,
// 150 x 120.
bool shows_a_flag(HWND picture)
{
    RECT rect;
    GetClientRect(picture, &rect);
    return rect.right == 150 && rect.bottom == 120;
}

// Green, white and red thirds, as the Italian flag has them.
bool shows_italian_flag(HWND picture)
{
    if (!shows_a_flag(picture))
        return false;
    rgb left = screen_pixel(picture, 30, 60);
    rgb middle = screen_pixel(picture, 75, 60);
    rgb right = screen_pixel(picture, 120, 60);
    return left.green > 100 && left.red < 60 && left.blue < 110
        && middle.red > 200 && middle.green > 200 && middle.blue > 200
        && right.red > 150 && right.green < 80 && right.blue < 90;
}

TEST_F(first_start, selects_the_row_of_the_user_language_and_stores_it)
{
    int row = locale_row();
    ASSERT_GE(row, 0) << "no case for this locale";
    ASSERT_NO_FATAL_FAILURE(start());
    expect_language_of_row(row, main_window);
    close_launcher();
}

TEST_F(stored_language, wins_over_the_locale)
{
    ASSERT_NO_FATAL_FAILURE(start(12, 1));
    expect_stored_language(12, 0);
    expect_main_window_in(main_window, "str_fre.dll");
    close_launcher();
}

// The setting exists already: it is replaced in place (a second one of the
// same name would stop the launcher with an assertion).
TEST_F(stored_language, unknown_value_takes_the_locale_row_and_is_replaced)
{
    int row = locale_row();
    ASSERT_GE(row, 0) << "no case for this locale";
    ASSERT_NO_FATAL_FAILURE(start(99, 1));
    EXPECT_TRUE(find_process_boxes(process).empty());
    expect_language_of_row(row, main_window);
    close_launcher();
}

TEST_F(language_page, lists_the_languages_with_the_current_one_selected)
{
    ASSERT_NO_FATAL_FAILURE(start(10));
    HWND page = open_tab(main_window, 4, LANGUAGE_PAGE_CLASS);
    ASSERT_TRUE(page);
    HWND list = GetDlgItem(page, LANGUAGE_LIST);
    std::vector<std::string> expected;
    for (const language_struct &language : languages)
        expected.push_back(language.name);
    EXPECT_EQ(list_box_items(list), expected);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 4);
    expect_main_window_in(main_window, "str_spa.dll");
    close_launcher();
}

// The page reloads the library it shows, but with no choice made there is
// nothing to write: what another program stored meanwhile stays.
TEST_F(language_page, opening_it_without_a_choice_writes_nothing)
{
    ASSERT_NO_FATAL_FAILURE(start(16));
    write_project_dword("Language", 12);
    ASSERT_TRUE(open_tab(main_window, 4, LANGUAGE_PAGE_CLASS));
    expect_main_window_in(main_window, "str_ita.dll");
    close_launcher();
    expect_stored_language(12, 0);
}

TEST_F(language_page, choosing_a_language_relabels_the_main_window_at_once)
{
    ASSERT_NO_FATAL_FAILURE(start(9));
    HWND page = open_tab(main_window, 4, LANGUAGE_PAGE_CLASS);
    ASSERT_TRUE(page);
    HWND list = GetDlgItem(page, LANGUAGE_LIST);
    HWND picture = GetDlgItem(page, LANGUAGE_FLAG);
    ASSERT_TRUE(pump_until([&] { return shows_a_flag(picture); }, 5000)) << "the page shows no flag";
    EXPECT_FALSE(shows_italian_flag(picture));

    // A real click on the fourth row, "Italiano".
    int item_height = (int) SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(item_height, 0);
    click_client_point(list, 20, 3 * item_height + item_height / 2);
    std::string italian_caption = library_text("str_ita.dll", IDS_MAIN_CAPTION);
    pump_until([&] { return window_text_of(main_window) == italian_caption; }, 10000);

    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
    expect_main_window_in(main_window, "str_ita.dll");
    expect_stored_language(16, 0);
    EXPECT_TRUE(pump_until([&] { return shows_italian_flag(picture); }, 5000));

    // The other pages read the new library when they are opened next.
    HWND display_page = open_tab(main_window, 0, DISPLAY_PAGE_CLASS);
    ASSERT_TRUE(display_page);
    EXPECT_EQ(window_text_of(GetDlgItem(display_page, DISPLAY_ADAPTER_LABEL)), library_text("str_ita.dll", IDS_DISPLAY_ADAPTER));
    close_launcher();
}

// Every page reads its texts from the library of the chosen language, not
// only the Display page: each label in German is the German library's text
// (and not the English one).
TEST_F(language_page, the_other_pages_show_the_texts_of_the_chosen_library)
{
    struct page_label
    {
        int tab;
        const char *page_class;
        control_label label;
    };
    std::vector<page_label> labels;
    // The Display page is the first page; the other tests show it.
    for (int tab = 1; tab < NUM_TAB_PAGES; tab++)
    {
        for (int i = 0; tab_pages[tab].labels && i < *tab_pages[tab].label_count; i++)
            labels.push_back({ tab, tab_pages[tab].class_name, tab_pages[tab].labels[i] });
        if (strcmp(tab_pages[tab].class_name, AUDIO_PAGE_CLASS) == 0)
            for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
                labels.push_back({ tab, AUDIO_PAGE_CLASS, audio_check_boxes[i].label });
    }
    ASSERT_NO_FATAL_FAILURE(start(7));
    HWND page = NULL;
    int open = -1;
    for (const page_label &label : labels)
    {
        if (label.tab != open)
        {
            page = open_tab(main_window, label.tab, label.page_class);
            ASSERT_TRUE(page) << label.page_class;
            open = label.tab;
        }
        int control = label.label.control->enum_value;
        std::string german = library_text("str_ger.dll", label.label.string_id);
        ASSERT_NE(german, library_text("str_eng.dll", label.label.string_id)) << label.label.string_id;
        EXPECT_EQ(window_text_of(GetDlgItem(page, control)), german)
            << label.page_class << ", control " << control;
    }
    // The Detail Level page's list items too.
    int detail_tab = 0;
    while (detail_tab < NUM_TAB_PAGES - 1 && strcmp(tab_pages[detail_tab].class_name, DETAIL_PAGE_CLASS) != 0)
        detail_tab++;
    page = open_tab(main_window, detail_tab, DETAIL_PAGE_CLASS);
    ASSERT_TRUE(page);
    std::vector<std::string> options;
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
        options.push_back(library_text("str_ger.dll", toggle_options[i].string_id));
    EXPECT_EQ(list_box_items(GetDlgItem(page, DETAIL_TOGGLE_LIST)), options);
    close_launcher();
}

TEST_F(language_page, closing_the_page_window_ends_the_launcher)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = open_tab(main_window, 4, LANGUAGE_PAGE_CLASS);
    ASSERT_TRUE(page);
    PostMessageA(page, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_for_exit(process, 20000), 0);
}

// The library is looked for beside the launcher only: a copy of
// gamecfg.exe alone in a folder does not take the libraries of its working
// folder (the test game tree's config folder, which has them all).
TEST_F(string_library, missing_beside_the_launcher_is_fatal)
{
    std::string folder = test_program_folder() + "\\..\\language_alone";
    CreateDirectoryA(folder.c_str(), NULL);
    std::string exe = folder + "\\gamecfg.exe";
    ASSERT_TRUE(CopyFileA(gamecfg_path().c_str(), exe.c_str(), FALSE));
    delete_project_key();
    write_project_dword("Language", 7);

    process = start_gamecfg_at(exe);
    ASSERT_TRUE(process.started);
    foreign_box box;
    bool shown = wait_for_process_box(process, 20000, &box);
    EXPECT_TRUE(shown);
    if (shown)
    {
        EXPECT_EQ(box.text, "Failed to load library: str_ger.dll");
        PostMessageA(box.window, WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(wait_for_exit(process, 20000), 1);
    DeleteFileA(exe.c_str());
    RemoveDirectoryA(folder.c_str());
}

} // namespace
