// The five string libraries as the launcher loads and reads them: every id
// that the program reads is there, the English texts are the program's own
// wording, and the translations fit their controls at the shared font.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MISC.h"
#include "boxes.h"
#include "font.h"
#include "main.h"
#include "control_table.h"
#include "tab_pages.h"
#include "DIRECTX.h"
#include "display.h"
#include "AUDIO.h"
#include "DETAIL.h"
#include "LANGUAGE.h"
#include "controls.h"
#include "ctrl_cfg.h"
#include "ctrl_db.h"
#include "ctrl_names.h"
#include "picture_ids.h"
#include "string_ids.h"
#include "language_test_support.h"

namespace
{

// The program's own wording; the other libraries translate it.
const char ENGLISH_LIBRARY[] = "str_eng.dll";

HMODULE load_library(const char *library)
{
    std::string path = test_program_folder() + "\\" + library;
    return LoadLibraryA(path.c_str());
}

// Every text id the program reads, each with the English wordings that its
// own tables give it (none where the English library's text is ours).
typedef std::map<int, std::set<std::string>> program_texts;

// Every control that takes its text from the string library: each page's
// labels (its row of tab_pages), the Audio check boxes and the Controller
// Configuration window's buttons.
std::vector<control_label> labelled_controls()
{
    std::vector<control_label> labels;
    for (int page = 0; page < NUM_TAB_PAGES; page++)
        for (int i = 0; tab_pages[page].labels && i < *tab_pages[page].label_count; i++)
            labels.push_back(tab_pages[page].labels[i]);
    for (int i = 0; i < NUM_AUDIO_CHECK_BOXES; i++)
        labels.push_back(audio_check_boxes[i].label);
    for (int i = 0; i < NUM_CTRL_CFG_LABELS; i++)
        labels.push_back(ctrl_cfg_labels[i]);
    return labels;
}

program_texts texts_of_the_program()
{
    program_texts texts;
    for (int i = 0; i < NUM_TAB_PAGES; i++)
        texts[tab_pages[i].label_id].insert(tab_pages[i].name);
    texts[IDS_MAIN_RUN_GAME].insert(RUN_GAME_TEXT);
    texts[IDS_MAIN_CAPTION].insert(MAIN_WINDOW_CAPTION);
    texts[IDS_NO_ADAPTER].insert(NO_ADAPTER_TEXT);
    for (const control_label &label : labelled_controls())
        texts[label.string_id].insert(label.control->text);
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
        texts[toggle_options[i].string_id].insert(toggle_options[i].name);
    for (const controller_type_text &type : controller_type_texts)
        texts[type.string_id].insert(type.english);
    for (const action_mapping &action : keyboard_actions)
        texts[action.string_id].insert(action.action_name);
    for (const action_mapping &action : joystick_actions)
        texts[action.string_id].insert(action.action_name);
    for (int i = 0; i < NUM_KEY_TABLE_ENTRIES; i++)
        if (key_table[i].string_id != IDS_NONE)
            texts[key_table[i].string_id].insert(key_table[i].english_name);
    for (const joystick_control_entry &entry : joystick_control_table)
        texts[entry.string_id].insert(entry.english_name);
    for (int i = 0; i < NUM_TRANSLATED_MESSAGES; i++)
        texts[translated_messages[i].string_id].insert(translated_messages[i].english);

    // Read in code, with no English wording of the program's.
    const int code_only[] =
    {
        IDS_CONTROLS_PLAYER_1, IDS_CONTROLS_PLAYER_2, IDS_CONTROLS_KEYBOARD, IDS_CONTROLS_DEFAULTS_LOADED,
        IDS_CTRL_CFG_SELECT_ACTION, IDS_CTRL_CFG_ACTION_COLUMN, IDS_CTRL_CFG_CONTROL_COLUMN,
        IDS_CTRL_CFG_CONFLICT, IDS_CTRL_CFG_CONFLICT_AND, IDS_SHARED_KEYS_PLAYER_1, IDS_SHARED_KEYS_PLAYER_2,
        IDS_SHARED_KEYS_KEPT, IDS_SHARED_PAD_PLAYER_1, IDS_SHARED_PAD_PLAYER_2, IDS_SHARED_PAD_KEPT,
        IDS_CAPTURE_KEYBOARD, IDS_CAPTURE_JOYSTICK,
        IDS_AUDIO_NO_DEVICE, IDS_DISPLAY_NOT_AVAILABLE,
    };
    for (int id : code_only)
        texts[id];
    return texts;
}

BOOL CALLBACK add_string_block(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    ((std::set<int> *) param)->insert((int) (INT_PTR) name);
    return TRUE;
}

// The ids of a library's string table: blocks of 16, numbered from 1.
std::set<int> ids_in_library(HMODULE module)
{
    std::set<int> blocks, ids;
    EnumResourceNamesA(module, RT_STRING, add_string_block, (LONG_PTR) &blocks);
    for (int block : blocks)
        for (int id = (block - 1) * 16; id < block * 16; id++)
        {
            char text[2];
            if (LoadStringA(module, id, text, sizeof text) > 0)
                ids.insert(id);
        }
    return ids;
}

TEST(string_libraries, hold_exactly_the_ids_that_the_program_reads)
{
    program_texts texts = texts_of_the_program();
    std::set<int> read;
    for (const auto &entry : texts)
        read.insert(entry.first);
    ASSERT_EQ(read.count(IDS_NONE), 0u);
    for (const language_struct &language : languages)
    {
        HMODULE module = load_library(language.library);
        ASSERT_TRUE(module) << language.library;
        std::set<int> held = ids_in_library(module);
        for (int id : read)
            EXPECT_TRUE(held.count(id)) << language.library << " lacks id " << id << " (\""
                << (texts[id].empty() ? "" : *texts[id].begin()) << "\" in English): add its text to "
                << "resources/strings/" << std::string(language.library, strlen(language.library) - 4) << ".rc";
        for (int id : held)
            EXPECT_TRUE(read.count(id)) << language.library << " holds id " << id << ", which nothing reads";
        FreeLibrary(module);
    }
}

// The game reads "Language" and "Is UK English" and loads the same
// libraries: its five languages keep their rows, their values and flags.
TEST(language_table, keeps_the_games_five_languages)
{
    struct game_language
    {
        const char *name;
        const char *library;
        DWORD lang_id, is_uk_english, flag_bitmap;
    };
    const game_language game_languages[] =
    {
        { "English", "str_eng.dll", 9, 1, IDB_FLAG_UNITED_KINGDOM },
        { "Deutsch", "str_ger.dll", 7, 0, IDB_FLAG_GERMANY },
        { "Fran\xE7" "ais", "str_fre.dll", 12, 0, IDB_FLAG_FRANCE },
        { "Italiano", "str_ita.dll", 16, 0, IDB_FLAG_ITALY },
        { "Espa\xF1" "ol", "str_spa.dll", 10, 0, IDB_FLAG_SPAIN },
    };
    ASSERT_GE(NUM_LANGUAGES, NUM_ELEMENTS(game_languages));
    for (int row = 0; row < NUM_ELEMENTS(game_languages); row++)
    {
        const game_language &expected = game_languages[row];
        EXPECT_STREQ(languages[row].name, expected.name) << "row " << row;
        EXPECT_STREQ(languages[row].library, expected.library) << "row " << row;
        EXPECT_EQ(languages[row].lang_id, expected.lang_id) << "row " << row;
        EXPECT_EQ(languages[row].is_uk_english, expected.is_uk_english) << "row " << row;
        EXPECT_EQ(languages[row].flag_bitmap, expected.flag_bitmap) << "row " << row;
    }
}

// A row that shares a language id is never chosen; one that shares a
// library or a flag shows another language's.
TEST(language_table, gives_each_language_its_own_id_library_and_flag)
{
    for (int a = 0; a < NUM_LANGUAGES; a++)
        for (int b = a + 1; b < NUM_LANGUAGES; b++)
        {
            EXPECT_NE(languages[a].lang_id, languages[b].lang_id) << languages[a].name << ", " << languages[b].name;
            EXPECT_STRNE(languages[a].library, languages[b].library) << languages[a].name << ", " << languages[b].name;
            EXPECT_NE(languages[a].flag_bitmap, languages[b].flag_bitmap) << languages[a].name << ", " << languages[b].name;
        }
}

// Where the program's tables disagree on an id's English (Left Alt and
// Right Alt share one text), the English library's text is ours.
TEST(string_libraries, english_is_the_program_wording)
{
    HMODULE module = load_library(ENGLISH_LIBRARY);
    ASSERT_TRUE(module);
    int compared = 0;
    for (const auto &entry : texts_of_the_program())
    {
        if (entry.second.size() != 1)
            continue;
        char text[512];
        text[0] = '\0';
        LoadStringA(module, entry.first, text, sizeof text);
        EXPECT_STREQ(text, entry.second.begin()->c_str()) << "id " << entry.first;
        compared++;
    }
    EXPECT_GT(compared, 0);
    FreeLibrary(module);
}

// Room that each text has, in pixels at the shared font.
struct text_room
{
    int id;
    int width;
    const char *suffix;     // what the program appends to the text
    std::string where;      // what bounds it, for a failure
};

// What a check box's or radio button's box and its gap take of the
// control's width, a push button's borders, a group box's frame ends.
const int CHECK_BOX_MARK = 18;
const int PUSH_BUTTON_BORDERS = 8;
const int GROUP_BOX_ENDS = 16;

// The room a labelled control gives its text, from its row of the control
// table: a label its width (up to the control beside it), a button its
// width less its borders or its box.
int room_of(const window_control_struct *control)
{
    if (strcmp(control->class_name, "BUTTON") != 0)
        return control->width;
    switch (control->style & BS_TYPEMASK)
    {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        return control->width - PUSH_BUTTON_BORDERS;
    case BS_GROUPBOX:
        return control->width - GROUP_BOX_ENDS;
    default:
        return control->width - CHECK_BOX_MARK;
    }
}

// The texts that no labelled control holds.
const text_room LABEL_ROOMS[] =
{
    { IDS_MAIN_RUN_GAME, 72, "", "the \"Run Game\" button, 80 wide" },
    { IDS_AUDIO_NO_DEVICE, 140, "", "the Audio page's device list, 165 wide" },
    { IDS_CONTROLS_PLAYER_1, 208, "", "the Controllers page's player list, 233 wide" },
    { IDS_CONTROLS_PLAYER_2, 208, "", "the Controllers page's player list, 233 wide" },
    { IDS_CONTROLS_KEYBOARD, 208, "", "the Controllers page's controller list, 233 wide" },
    { IDS_CTRL_CFG_ACTION_COLUMN, 216, "", "the Controller Configuration window's action column" },
    { IDS_CTRL_CFG_CONTROL_COLUMN, 136, "", "the Controller Configuration window's control column" },
};

// A Detail Level list item, from x = 18 of the 130-wide list.
const int TOGGLE_ITEM_ROOM = 104;

// The Controller Configuration window's two columns.
const int ACTION_COLUMN_ROOM = 216;
const int CONTROL_COLUMN_ROOM = 136;

// Texts that no control's width bounds, each with the reason.
const int TEXTS_WITHOUT_ROOM[] =
{
    IDS_MAIN_CAPTION,                                   // the title bar, in the system's caption font
    IDS_NO_ADAPTER, IDS_CONTROLS_DEFAULTS_LOADED,        // message boxes grow with their text
    IDS_CTRL_CFG_SELECT_ACTION, IDS_CTRL_CFG_CONFLICT, IDS_CTRL_CFG_CONFLICT_AND,
    IDS_SHARED_KEYS_PLAYER_1, IDS_SHARED_KEYS_PLAYER_2, IDS_SHARED_KEYS_KEPT,
    IDS_SHARED_PAD_PLAYER_1, IDS_SHARED_PAD_PLAYER_2, IDS_SHARED_PAD_KEPT,
    IDS_CAPTURE_KEYBOARD, IDS_CAPTURE_JOYSTICK,          // the capture prompt is sized to its text
    IDS_DISPLAY_NOT_AVAILABLE,                           // follows a stored text; the dropped list widens to it
    IDS_BOX_NO_APP_DATA_FOLDER, IDS_BOX_DATA_FILE_PATH_TOO_LONG, IDS_BOX_WRITE_FAILED, IDS_BOX_BACKUP_FAILED,
    IDS_BOX_DATA_FILE_ERROR, IDS_BOX_DATA_FILE_ACTIONS, IDS_BOX_READ_FAILED, IDS_BOX_RUN_GAME_FAILED, // boxes
    IDS_BOX_SETTINGS_NOT_WRITTEN, IDS_BOX_SETTINGS_NOT_WRITTEN_AT_CLOSE,
    IDS_BOX_TRIED_AGAIN, IDS_BOX_GAME_STARTS_WITHOUT, IDS_BOX_CLOSES_WITHOUT, IDS_BOX_LEFT_AS_IT_IS,
    IDS_BOX_UNREAD_KEPT, IDS_BOX_CHANGED_KEPT, IDS_BOX_OLDEST_BACKUP, IDS_BOX_DAMAGED_KEPT,
    IDS_BOX_DEFAULTS_FOR_UNREAD, IDS_BOX_BINDINGS_KEPT, IDS_BOX_READ_AGAIN_START, IDS_BOX_READ_AGAIN_OPEN,
    IDS_BOX_KEEP_AGAIN, IDS_BOX_READ_ONLY,                // the data file's box parts
};

// Every room by text id: the texts above, the labelled controls by their
// rows of the control tables, the Detail Level list items, and the rows of the program's tables that fill the
// Controllers lists and the two columns.
std::map<int, text_room> text_rooms()
{
    std::map<int, text_room> rooms;
    for (const text_room &room : LABEL_ROOMS)
        rooms[room.id] = room;
    for (const control_label &label : labelled_controls())
        rooms[label.string_id] = { label.string_id, room_of(label.control), "",
                                   std::string("the ") + label.control->class_name + " control \"" + label.control->text
                                   + "\" (row " + std::to_string(label.control->enum_value) + " of its table, "
                                   + std::to_string(label.control->width) + " wide)" };
    for (int i = 0; i < NUM_TOGGLE_OPTIONS; i++)
        rooms[toggle_options[i].string_id] = { toggle_options[i].string_id, TOGGLE_ITEM_ROOM, "",
                                               "an item of the Detail Level page's options list" };
    for (const controller_type_text &type : controller_type_texts)
        rooms[type.string_id] = { type.string_id, 208, "", "the Controllers page's controller type list" };
    for (const action_mapping &action : keyboard_actions)
        rooms[action.string_id] = { (int) action.string_id, ACTION_COLUMN_ROOM, "", "the action column" };
    for (const action_mapping &action : joystick_actions)
        rooms[action.string_id] = { (int) action.string_id, ACTION_COLUMN_ROOM, "", "the action column" };
    for (int i = 0; i < NUM_KEY_TABLE_ENTRIES; i++)
        if (key_table[i].string_id != IDS_NONE)
            rooms[key_table[i].string_id] = { key_table[i].string_id, CONTROL_COLUMN_ROOM, "", "the control column" };
    for (int code = 0; code < NUM_MAPPING_CODES; code++)
    {
        // An axis half carries its sign; a button its number.
        const char *suffix = code <= AXIS_SLIDER_1 ? " +" : code == BUTTON ? " 127" : "";
        int id = joystick_control_table[code].string_id;
        rooms[id] = { id, CONTROL_COLUMN_ROOM, suffix, "the control column" };
    }
    return rooms;
}

// A new text must say how much room it has, or why it needs none; the tab
// labels have their own test below.
TEST(string_libraries, every_text_the_program_reads_has_its_room)
{
    std::map<int, text_room> rooms = text_rooms();
    std::set<int> without_room(std::begin(TEXTS_WITHOUT_ROOM), std::end(TEXTS_WITHOUT_ROOM));
    for (int i = 0; i < NUM_TAB_PAGES; i++)
        without_room.insert(tab_pages[i].label_id);
    program_texts texts = texts_of_the_program();
    for (const auto &entry : texts)
        EXPECT_EQ(rooms.count(entry.first) + without_room.count(entry.first), 1u)
            << "id " << entry.first << " (\"" << (entry.second.empty() ? "" : *entry.second.begin())
            << "\") needs a room in LABEL_ROOMS or a place in TEXTS_WITHOUT_ROOM";
    for (const auto &room : rooms)
        EXPECT_TRUE(texts.count(room.first)) << "id " << room.first << " has a room but the program does not read it";
    for (int id : without_room)
        EXPECT_TRUE(texts.count(id)) << "id " << id << " is listed without room but the program does not read it";
}

// The conversions of a format, in order ("%d%s"); "%%" is none.
std::string conversions(const std::string &format)
{
    std::string found;
    for (size_t i = 0; i < format.size(); i++)
    {
        if (format[i] != '%')
            continue;
        size_t end = format.find_first_of("diouxXeEfgGcspn%", i + 1);
        if (end == std::string::npos)
            return found + "<unfinished>";
        if (format[end] != '%')
            found += format.substr(i, end - i + 1);
        i = end;
    }
    return found;
}

// A box's translation takes the same arguments in the same order as its
// English, or the box would read the wrong ones.
TEST(string_libraries, box_texts_keep_the_conversions_of_their_english)
{
    for (const language_struct &language : languages)
        for (int i = 0; i < NUM_TRANSLATED_MESSAGES; i++)
        {
            std::string text = library_text(language.library, translated_messages[i].string_id);
            EXPECT_FALSE(text.empty()) << language.library << ", id " << translated_messages[i].string_id;
            EXPECT_EQ(conversions(translated_messages[i].english), conversions(text))
                << language.library << ": \"" << text << "\"";
        }
}

std::wstring library_wide_text(HMODULE module, int id)
{
    WCHAR text[512];
    text[0] = 0;
    LoadStringW(module, id, text, 512);
    return text;
}

std::string utf8(const std::wstring &text)
{
    char buffer[1024];
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int) text.size(), buffer, sizeof buffer, NULL, NULL);
    return std::string(buffer, length > 0 ? length : 0);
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
    for (const language_struct &language : languages)
    {
        const char *library = language.library;
        if (strcmp(library, ENGLISH_LIBRARY) == 0)
            continue;
        HMODULE module = load_library(library);
        ASSERT_TRUE(module) << library;
        for (const auto &entry : text_rooms())
        {
            const text_room &room = entry.second;
            std::wstring text = library_wide_text(module, room.id);
            for (const char *c = room.suffix; *c; c++)
                text += (WCHAR) *c;
            EXPECT_LE(text_width(text), room.width)
                << library << ", id " << room.id << ": \"" << utf8(text) << "\" is " << text_width(text)
                << " pixels wide; " << room.where << " gives it " << room.width;
        }
        FreeLibrary(module);
    }
}

// The tab labels in a tab control of the main window's size, fitted as
// the launcher fits them: every tab ends inside the control, with no
// scroll arrows, in every language.
TEST_F(shared_font_test, translated_tab_labels_share_the_tab_control)
{
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 460, 215, NULL, NULL, NULL, NULL);
    for (const language_struct &language : languages)
    {
        const char *library = language.library;
        HMODULE module = load_library(library);
        ASSERT_TRUE(module) << library;
        HWND tab_control = CreateWindowExA(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_HOTTRACK,
                                           5, 5, 360, 180, owner, NULL, NULL, NULL);
        ASSERT_TRUE(tab_control);
        set_shared_font(tab_control);
        for (int i = 0; i < NUM_TAB_PAGES; i++)
        {
            std::wstring label = library_wide_text(module, tab_pages[i].label_id);
            TCITEMW item;
            memset(&item, 0, sizeof item);
            item.mask = TCIF_TEXT;
            item.pszText = &label[0];
            SendMessageW(tab_control, TCM_INSERTITEMW, i, (LPARAM) &item);
        }
        RECT client;
        GetClientRect(tab_control, &client);
        // Fitted again with each tab open, as each language change does.
        for (int selected = 0; selected < NUM_TAB_PAGES; selected++)
        {
            SendMessageW(tab_control, TCM_SETCURSEL, selected, 0);
            fit_tab_labels(tab_control);
            for (int i = 0; i < NUM_TAB_PAGES; i++)
            {
                RECT tab;
                SendMessageW(tab_control, TCM_GETITEMRECT, i, (LPARAM) &tab);
                EXPECT_GE(tab.left, client.left) << library << ", tab " << i << " with tab " << selected << " open";
                EXPECT_LE(tab.right, client.right) << library << ", tab " << i << " with tab " << selected << " open";
            }
            HWND arrows = FindWindowExA(tab_control, NULL, UPDOWN_CLASSA, NULL);
            EXPECT_FALSE(arrows && (GetWindowLongA(arrows, GWL_STYLE) & WS_VISIBLE)) << library << ": scroll arrows with tab " << selected << " open";
        }
        DestroyWindow(tab_control);
        FreeLibrary(module);
    }
    DestroyWindow(owner);
}

} // namespace
