// The five string libraries as the launcher loads and reads them: every id
// that the program reads is there, the English texts are the program's own
// wording, and the translations fit their controls at the shared font.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string.h>
#include <string>

#include "MISC.h"
#include "string_ids.h"
#include "language_test_support.h"

namespace
{

HMODULE load_library(const char *library)
{
    std::string path = test_program_folder() + "\\" + library;
    return LoadLibraryA(path.c_str());
}

TEST(string_libraries, hold_every_id_that_the_program_reads)
{
    for (const expected_language &language : expected_languages)
    {
        HMODULE module = load_library(language.library);
        ASSERT_TRUE(module) << language.library;
        for (const language_string_id &entry : language_string_ids)
        {
            char text[512];
            text[0] = '\0';
            int length = LoadStringA(module, entry.id, text, sizeof text);
            EXPECT_GT(length, 0) << language.library << " lacks id " << entry.id;
        }
        FreeLibrary(module);
    }
}

TEST(string_libraries, english_is_the_program_wording)
{
    HMODULE module = load_library("str_eng.dll");
    ASSERT_TRUE(module);
    for (const language_string_id &entry : language_string_ids)
    {
        if (!entry.english)
            continue;
        char text[512];
        text[0] = '\0';
        LoadStringA(module, entry.id, text, sizeof text);
        EXPECT_STREQ(text, entry.english) << "id " << entry.id;
    }
    FreeLibrary(module);
}

// Room that each control gives its text, in pixels at the shared font:
// labels up to the control beside them, the box of a check box or radio
// button, the borders of buttons, the list view's cell padding.
struct text_room
{
    int id;
    int width;
    const char *suffix;     // what the program appends to the text
};

const text_room TEXT_ROOMS[] =
{
    { 107, 72, "" },                                      // "Run Game" button, 80 wide
    { 104, 115, "" }, { 105, 115, "" },                   // Display labels up to the lists
    { 112, 140, "" },                                     // Audio label
    { 109, 102, "" }, { 161, 147, "" }, { 162, 157, "" }, // Audio check boxes
    { 121, 104, "" },                                     // Detail list item, from x = 18
    { 215, 184, "" },                                     // group box frame
    { 216, 172, "" }, { 217, 172, "" }, { 218, 172, "" }, // radio buttons
    { 151, 90, "" }, { 154, 90, "" }, { 233, 90, "" },    // Controllers labels up to the lists
    { 157, 192, "" }, { 158, 192, "" },                   // Controllers buttons
    { 221, 192, "" }, { 238, 172, "" },                   // Controller Configuration buttons
    { 159, 216, "" }, { 160, 136, "" },                   // column headers
    { 163, 216, "" }, { 164, 216, "" }, { 165, 216, "" }, { 166, 216, "" }, { 167, 216, "" },
    { 168, 216, "" }, { 169, 216, "" }, { 170, 216, "" }, { 171, 216, "" }, { 172, 216, "" },
    { 173, 216, "" }, { 174, 216, "" }, { 175, 216, "" }, { 176, 216, "" }, { 177, 216, "" },
    { 178, 216, "" }, { 179, 216, "" }, { 180, 216, "" }, { 181, 216, "" },
    { 185, 136, " +" }, { 186, 136, " +" }, { 187, 136, " +" }, { 188, 136, " +" },
    { 189, 136, " +" }, { 190, 136, " +" }, { 191, 136, " +" }, { 192, 136, " +" },
    { 193, 136, " 127" }, { 194, 136, "" }, { 195, 136, "" }, { 196, 136, "" }, { 197, 136, "" },
    { 198, 136, "" }, { 199, 136, "" }, { 200, 136, "" }, { 201, 136, "" }, { 202, 136, "" },
    { 203, 136, "" }, { 204, 136, "" }, { 205, 136, "" }, { 206, 136, "" }, { 207, 136, "" },
    { 208, 136, "" }, { 209, 136, "" }, { 210, 136, "" }, { 211, 136, "" }, { 212, 136, "" },
    { 213, 136, "" }, { 214, 136, "" }, { 224, 136, "" }, { 226, 136, "" }, { 229, 136, "" },
    { 230, 136, "" },
};

std::wstring library_wide_text(HMODULE module, int id)
{
    WCHAR text[512];
    text[0] = 0;
    LoadStringW(module, id, text, 512);
    return text;
}

class shared_font_test : public testing::Test
{
protected:
    HWND window = NULL;
    HDC dc = NULL;
    HGDIOBJ old_font = NULL;

    void SetUp() override
    {
        InitCommonControls();
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 460, 215, NULL, NULL, NULL, NULL);
        ASSERT_TRUE(window);
        set_shared_font(window);
        dc = GetDC(window);
        old_font = SelectObject(dc, (HFONT) SendMessageA(window, WM_GETFONT, 0, 0));
    }

    void TearDown() override
    {
        SelectObject(dc, old_font);
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }

    int text_width(const std::wstring &text)
    {
        SIZE size = { 0, 0 };
        GetTextExtentPoint32W(dc, text.c_str(), (int) text.size(), &size);
        return size.cx;
    }
};

// The English library keeps the program's wording whatever its width.
TEST_F(shared_font_test, translations_fit_their_controls)
{
    for (int row = 1; row < 5; row++)
    {
        const char *library = expected_languages[row].library;
        HMODULE module = load_library(library);
        ASSERT_TRUE(module) << library;
        for (const text_room &room : TEXT_ROOMS)
        {
            std::wstring text = library_wide_text(module, room.id);
            for (const char *c = room.suffix; *c; c++)
                text += (WCHAR) *c;
            EXPECT_LE(text_width(text), room.width) << library << ", id " << room.id;
        }
        FreeLibrary(module);
    }
}

// The five labels in a tab control of the main window's size: the last
// tab must end inside it, or the control scrolls its tabs.
TEST_F(shared_font_test, translated_tab_labels_share_the_tab_control)
{
    const int TAB_LABEL_IDS[5] = { 103, 111, 119, 150, 130 };
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 460, 215, NULL, NULL, NULL, NULL);
    for (int row = 1; row < 5; row++)
    {
        const char *library = expected_languages[row].library;
        HMODULE module = load_library(library);
        ASSERT_TRUE(module) << library;
        HWND tab_control = CreateWindowExA(0, "SysTabControl32", "", 0x54008040 & ~WS_VISIBLE,
                                           5, 5, 360, 180, owner, NULL, NULL, NULL);
        ASSERT_TRUE(tab_control);
        set_shared_font(tab_control);
        for (int i = 0; i < 5; i++)
        {
            std::wstring label = library_wide_text(module, TAB_LABEL_IDS[i]);
            TCITEMW item;
            memset(&item, 0, sizeof item);
            item.mask = TCIF_TEXT;
            item.pszText = &label[0];
            SendMessageW(tab_control, TCM_INSERTITEMW, i, (LPARAM) &item);
        }
        RECT last, client;
        SendMessageW(tab_control, TCM_GETITEMRECT, 4, (LPARAM) &last);
        GetClientRect(tab_control, &client);
        EXPECT_LE(last.right, client.right) << library;
        DestroyWindow(tab_control);
        FreeLibrary(module);
    }
    DestroyWindow(owner);
}

} // namespace
