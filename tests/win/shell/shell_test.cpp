// The main window, its pages and keys, with the launcher started in this
// process exactly as its entry point starts it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string>

#include "AUDIO.h"
#include "DETAIL.h"
#include "texts.h"
#include "boxes.h"
#include "REGISTRY.h"
#include "controls.h"
#include "display.h"
#include "main.h"
#include "control_table.h"
#include "launcher_window.h"
#include "tab_pages.h"
#include "pad_nav.h"
#include "string_ids.h"
#include "win_test_support.h"

namespace {

bool run_launcher_messages(int milliseconds);

// Runs the launcher's own loop body until the queue is empty for a while;
// false once the loop would have ended (WM_QUIT).
bool launcher_quit = false;

bool run_launcher_messages(int milliseconds)
{
    DWORD start = GetTickCount();
    do
    {
        MSG message;
        while (!launcher_quit && PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
        {
            if (message.message == WM_QUIT)
                launcher_quit = true;
            else
            dispatch_launcher_message(&message);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    } while (!launcher_quit && (int) (GetTickCount() - start) < milliseconds);
    return !launcher_quit;
}


// Real key presses; the keys stay down while the launcher handles them, as
// the main window asks for the Ctrl key's state at that moment.
void press_keys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    SendInput((UINT) inputs.size(), inputs.data(), sizeof (INPUT));
    run_launcher_messages(50);
    inputs.clear();
    for (auto key = keys.end(); key != keys.begin();)
    {
        --key;
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput((UINT) inputs.size(), inputs.data(), sizeof (INPUT));
}

int open_page_index(void)
{
    return current_tab_page ? current_tab_page->index : -1;
}

class launcher : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        delete_project_key();
        start_box_recorder();
        start_launcher(GetModuleHandleA(NULL));
        run_launcher_messages(300);
    }

    void SetUp() override
    {
        clear_recorded_boxes();
        SetForegroundWindow(main_window);
        if (open_page_index() != 0)
        {
            TabCtrl_SetCurFocus(main_tab_control, 0);
            run_launcher_messages(50);
        }
    }
};

TEST_F(launcher, main_window_is_centred_with_its_tabs_and_buttons)
{
    RECT rect;
    GetWindowRect(main_window, &rect);
    int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(screen_width / 2 - 230, rect.left);
    EXPECT_EQ(screen_height / 2 - 107, rect.top);
    EXPECT_EQ(460, rect.right - rect.left);
    EXPECT_EQ(215, rect.bottom - rect.top);
    if (screen_width == 1024 && screen_height == 768)
    {
        EXPECT_EQ(282, rect.left);
        EXPECT_EQ(277, rect.top);
        EXPECT_EQ(742, rect.right);
        EXPECT_EQ(492, rect.bottom);
    }
    EXPECT_EQ(NUM_TAB_PAGES, TabCtrl_GetItemCount(main_tab_control));
    char caption[64];
    GetWindowTextA(GetDlgItem(main_window, MAIN_OK_BUTTON), caption, sizeof caption);
    EXPECT_STREQ("OK", caption);
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(0x10C80000u, (DWORD) GetWindowLongA(main_window, GWL_STYLE) & ~(DWORD) WS_CLIPSIBLINGS);
    EXPECT_EQ(0x00040080u, (DWORD) GetWindowLongA(main_window, GWL_EXSTYLE) & 0x00040080u);
}

// The focus is on the page's first control, which is the first that Tab
// stops at, so the keys work at once; the tab strip takes it only from a
// click or a pad.
TEST_F(launcher, page_opens_with_the_focus_on_its_first_control)
{
    for (int page = 0; page < NUM_TAB_PAGES; page++)
    {
        TabCtrl_SetCurFocus(main_tab_control, page);
        run_launcher_messages(50);
        ASSERT_EQ(page, open_page_index());
        HWND focus = GetFocus();
        EXPECT_EQ(current_tab_page->hwnd, GetParent(focus)) << "page " << page;
        // A greyed first control (no sound device to choose) leaves it
        // to the next.
        HWND tab_start = GetNextDlgTabItem(current_tab_page->hwnd, NULL, FALSE);
        EXPECT_EQ(tab_start, focus) << "page " << page;
        if (IsWindowEnabled(GetDlgItem(current_tab_page->hwnd, tab_pages[page].first_control)))
        {
            EXPECT_EQ(tab_pages[page].first_control, GetDlgCtrlID(tab_start))
                << tab_pages[page].class_name << ": Tab starts at control " << GetDlgCtrlID(tab_start)
                << "; make that its first_control in tab_pages (tab_pages.cpp), or put its first control first";
        }
        EXPECT_TRUE(IsWindowVisible(focus));
        EXPECT_EQ(main_tab_control, GetParent(current_tab_page->hwnd));
    }
}

// The control with the focus greyed, hidden or destroyed: the focus goes to
// the control nearest to it that can take it (the adapter list above the
// resolution list), not to nothing or to the page, where no key acts.
TEST_F(launcher, a_control_that_goes_under_the_focus_hands_it_to_the_nearest)
{
    struct going
    {
        const char *what;
        void (*make_go)(HWND control);
    };
    const going cases[] = {
        { "greyed", [](HWND control) { EnableWindow(control, FALSE); } },
        { "hidden", [](HWND control) { ShowWindow(control, SW_HIDE); } },
        { "destroyed", [](HWND control) { DestroyWindow(control); } },
    };
    for (const going &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new Display page for each.
        TabCtrl_SetCurFocus(main_tab_control, 1);
        run_launcher_messages(50);
        TabCtrl_SetCurFocus(main_tab_control, 0);
        run_launcher_messages(50);
        ASSERT_EQ(0, open_page_index());
        HWND resolutions = GetDlgItem(current_tab_page->hwnd, DISPLAY_RESOLUTION_LIST);
        SetFocus(resolutions);
        ASSERT_EQ(resolutions, GetFocus());
        c.make_go(resolutions);
        run_launcher_messages(100);
        EXPECT_EQ(GetDlgItem(current_tab_page->hwnd, DISPLAY_ADAPTER_LIST), GetFocus());
    }
    TabCtrl_SetCurFocus(main_tab_control, 1);
    run_launcher_messages(50);
}

// A control that Tab stops at, the pad reaches too: on every page, and a
// control of each class that a control table can name (a new page's edit
// field, say).
TEST_F(launcher, every_control_that_tab_stops_at_the_pad_reaches)
{
    const char *const table_classes[] = { "BUTTON", "EDIT", "COMBOBOX", "LISTBOX", "SysListView32" };
    for (int page = 0; page < NUM_TAB_PAGES; page++)
    {
        TabCtrl_SetCurFocus(main_tab_control, page);
        run_launcher_messages(50);
        ASSERT_EQ(page, open_page_index());
        HWND first = GetNextDlgTabItem(current_tab_page->hwnd, NULL, FALSE);
        HWND control = first;
        do
        {
            char class_name[64] = "";
            GetClassNameA(control, class_name, sizeof class_name);
            EXPECT_TRUE(pad_takes_focus(control)) << tab_pages[page].class_name << ": control "
                << GetDlgCtrlID(control) << " (class " << class_name << ") takes Tab but not the pad: "
                << "add its class to PAD_FOCUS_CLASSES (Source/pad_nav.cpp)";
            control = GetNextDlgTabItem(current_tab_page->hwnd, control, FALSE);
        } while (control && control != first);
        if (page > 0)
            continue;
        for (const char *class_name : table_classes)
        {
            HWND extra = CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 100, 60, 20,
                                         current_tab_page->hwnd, NULL, GetModuleHandleA(NULL), NULL);
            ASSERT_TRUE(extra) << class_name;
            EXPECT_TRUE(pad_takes_focus(extra)) << "a " << class_name << " control on a page takes Tab but not the pad: "
                                                << "add its class to PAD_FOCUS_CLASSES (Source/pad_nav.cpp)";
            DestroyWindow(extra);
        }
    }
}

TEST_F(launcher, choosing_a_tab_makes_a_new_page_window)
{
    HWND display_page = current_tab_page->hwnd;
    TabCtrl_SetCurFocus(main_tab_control, 1);
    run_launcher_messages(50);
    EXPECT_FALSE(IsWindow(display_page));
    TabCtrl_SetCurFocus(main_tab_control, 0);
    run_launcher_messages(50);
    EXPECT_EQ(0, open_page_index());
    char class_name[64];
    GetClassNameA(current_tab_page->hwnd, class_name, sizeof class_name);
    EXPECT_STREQ(tab_pages[0].class_name, class_name);
}

TEST_F(launcher, ctrl_page_keys_move_between_pages_within_the_bounds)
{
    press_keys({ VK_CONTROL, VK_PRIOR });
    run_launcher_messages(100);
    EXPECT_EQ(0, open_page_index());
    const int last = NUM_TAB_PAGES - 1;
    for (int expected = 1; expected <= last; expected++)
    {
        press_keys({ VK_CONTROL, VK_NEXT });
        run_launcher_messages(100);
        EXPECT_EQ(expected, open_page_index());
    }
    press_keys({ VK_CONTROL, VK_NEXT });
    run_launcher_messages(100);
    EXPECT_EQ(last, open_page_index());
    press_keys({ VK_CONTROL, VK_PRIOR });
    run_launcher_messages(100);
    EXPECT_EQ(last - 1, open_page_index());
}

TEST_F(launcher, ctrl_page_down_in_a_combo_box_changes_the_page)
{
    HWND adapter_list = GetDlgItem(current_tab_page->hwnd, DISPLAY_ADAPTER_LIST);
    ASSERT_NE(nullptr, adapter_list);
    SetFocus(adapter_list);
    press_keys({ VK_CONTROL, VK_NEXT });
    run_launcher_messages(100);
    EXPECT_EQ(1, open_page_index());
}

// With the focus on the main window itself the key is addressed to it: it
// must still move one page, not one for the loop and one for the dialog
// routine.
TEST_F(launcher, ctrl_page_down_addressed_to_the_main_window_moves_one_page)
{
    SetFocus(main_window);
    ASSERT_EQ(main_window, GetFocus());
    press_keys({ VK_CONTROL, VK_NEXT });
    run_launcher_messages(100);
    EXPECT_EQ(1, open_page_index());
}

// A box takes the activation away; when it closes, the focus is back in the
// launcher, so the next key reaches a control and the main window.
TEST_F(launcher, the_focus_comes_back_after_a_box)
{
    HWND adapter_list = GetDlgItem(current_tab_page->hwnd, DISPLAY_ADAPTER_LIST);
    SetFocus(adapter_list);
    HWND focus = GetFocus();  // the combo box's edit field
    ASSERT_TRUE(focus == adapter_list || IsChild(adapter_list, focus));
    warning_box("A box");
    run_launcher_messages(50);
    ASSERT_EQ(1u, recorded_boxes().size());
    EXPECT_EQ(focus, GetFocus());
    press_keys({ VK_CONTROL, VK_NEXT });
    run_launcher_messages(100);
    EXPECT_EQ(1, open_page_index());
}

TEST_F(launcher, page_keys_without_ctrl_do_not_change_the_page)
{
    TabCtrl_SetCurFocus(main_tab_control, 2);
    run_launcher_messages(50);
    press_keys({ VK_NEXT });
    run_launcher_messages(100);
    press_keys({ VK_PRIOR });
    run_launcher_messages(100);
    EXPECT_EQ(2, open_page_index());
}

TEST_F(launcher, run_game_saves_then_starts_the_game_beside_the_launcher)
{
    std::string game_folder = test_program_folder() + "\\..";
    DeleteFileA((game_folder + "\\trundle.log").c_str());
    DWORD marker = 41;
    save_data_handle handle = get_save_data(&marker, "Run Game Marker", REG_DWORD, 4, &marker);
    if (!handle)
        handle = add_save_data("Run Game Marker", REG_DWORD, &marker);
    SendMessageA(main_window, WM_COMMAND, MAKEWPARAM(MAIN_RUN_GAME_BUTTON, BN_CLICKED), (LPARAM) run_game_button);
    DWORD stored = 0;
    EXPECT_TRUE(read_project_dword("Run Game Marker", &stored));
    EXPECT_EQ(41u, stored);
    EXPECT_TRUE(pump_until([&] { return file_exists(game_folder + "\\trundle.log"); }, 10000));
    EXPECT_TRUE(recorded_boxes().empty());
    EXPECT_TRUE(IsWindow(main_window));
}

TEST_F(launcher, run_game_without_the_game_says_so_and_goes_on)
{
    std::string game = test_program_folder() + "\\..\\trundle.exe";
    ASSERT_TRUE(MoveFileA(game.c_str(), (game + ".away").c_str()));
    SendMessageA(main_window, WM_COMMAND, MAKEWPARAM(MAIN_RUN_GAME_BUTTON, BN_CLICKED), (LPARAM) run_game_button);
    MoveFileA((game + ".away").c_str(), game.c_str());
    ASSERT_EQ(1u, recorded_boxes().size());
    // In the launcher's language, titled with its caption.
    char text[512], caption[512];
    load_language_string(IDS_BOX_RUN_GAME_FAILED, text, sizeof text);
    load_language_string(IDS_MAIN_CAPTION, caption, sizeof caption);
    EXPECT_EQ(text, recorded_boxes()[0].text);
    EXPECT_EQ(caption, recorded_boxes()[0].title);
    EXPECT_EQ(main_window, recorded_boxes()[0].owner);
    EXPECT_TRUE(run_launcher_messages(50));
}

// Keep these last: each ends the launcher's loop.
TEST_F(launcher, z_escape_ends_the_loop_without_saving)
{
    DWORD value = 1;
    add_save_data("Escape Marker", REG_DWORD, &value);
    press_keys({ VK_ESCAPE });
    EXPECT_FALSE(run_launcher_messages(1000));
    EXPECT_FALSE(project_value_exists("Escape Marker"));
}

TEST_F(launcher, z_ok_saves_then_ends_the_loop)
{
    launcher_quit = false;
    DWORD value = 1;
    add_save_data("OK Marker", REG_DWORD, &value);
    SendMessageA(main_window, WM_COMMAND, MAKEWPARAM(MAIN_OK_BUTTON, BN_CLICKED), 0);
    EXPECT_TRUE(project_value_exists("OK Marker"));
    EXPECT_FALSE(run_launcher_messages(1000));
    shut_down_launcher();
    EXPECT_EQ(nullptr, current_tab_page);
    EXPECT_EQ(nullptr, first_save_data_item());
}

window_control_struct broken_controls[] =
{
    WINDOW_CONTROL_PLACEHOLDERS,
    { 5, "BUTTON", "Broken", 10, 10, 80, 20, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, NULL },
};

void create_broken_controls(void)
{
    start_box_recorder();
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    CREATE_WINDOW_CONTROLS(parent, broken_controls);
}

TEST(control_table_death, entry_with_a_wrong_index_names_the_unit_and_line)
{
    EXPECT_EXIT(create_broken_controls(), ::testing::ExitedWithCode(FATAL_EXIT_CODE),
    "BOX: ASSERT window_controls \\[enum_loop\\]\\.enum_value == enum_loop \\(.*shell_test\\.cpp:\\d+\\)");
}

}
