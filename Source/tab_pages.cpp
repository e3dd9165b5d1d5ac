// The main window's tab pages: their table, in the tabs' order, and the
// protocol that inserts, opens and closes them; the tabs' labels.
#include "tab_pages.h"

#include <commctrl.h>
#include <string.h>

#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "display.h"
#include "AUDIO.h"
#include "DETAIL.h"
#include "controls.h"
#include "LANGUAGE.h"
#include "string_ids.h"

tab_page_struct tab_pages[] =
{
    { 0, "Display", NULL, create_display_page, fill_display_page, init_display_page, NULL,
      DISPLAY_PAGE_CLASS, IDS_TAB_DISPLAY, DISPLAY_ADAPTER_LIST, display_page_labels, &NUM_DISPLAY_PAGE_LABELS },
    { 0, "Audio", NULL, create_audio_page, fill_audio_page, enumerate_sound_devices, NULL,
      AUDIO_PAGE_CLASS, IDS_TAB_AUDIO, AUDIO_DEVICE_LIST, audio_page_labels, &NUM_AUDIO_PAGE_LABELS },
    { 0, "Detail Level", NULL, create_detail_page, fill_detail_page, init_detail_page, NULL,
      DETAIL_PAGE_CLASS, IDS_TAB_DETAIL, DETAIL_TOGGLE_LIST, detail_page_labels, &NUM_DETAIL_PAGE_LABELS },
    { 0, "Controllers", NULL, create_controls_page, fill_controls_page, init_controls_page, NULL,
      CONTROLS_PAGE_CLASS, IDS_TAB_CONTROLLERS, PLAYER_LIST, controls_page_labels, &NUM_CONTROLS_PAGE_LABELS },
    { 0, "Language Selection", NULL, create_language_page, fill_language_page, init_language, NULL,
      LANGUAGE_PAGE_CLASS, IDS_TAB_LANGUAGE, LANGUAGE_LIST, NULL, NULL },
};
static_assert(NUM_ELEMENTS(tab_pages) == NUM_TAB_PAGES, "tab_pages needs one row per page: NUM_TAB_PAGES in tab_pages.h counts them");

void open_tab_page(int index)
{
    ASSERT (current_tab_page == NULL);
    current_tab_page = &tab_pages[index];
    current_tab_page->hwnd = current_tab_page->create(main_tab_control);
    if (current_tab_page->on_created)
        current_tab_page->on_created();
    // A pad changing pages on the focused tab strip keeps the focus there.
    // A main window that start-up has not shown yet is not made active
    // while hidden: its activation at the showing gives the focus.
    HWND first = first_focus_control(current_tab_page);
    if (first && GetFocus() != main_tab_control && IsWindowVisible(main_window))
        SetFocus(first);
}

void close_tab_page(void)
{
    ASSERT (current_tab_page);
    if (current_tab_page->on_destroy)
        current_tab_page->on_destroy();
    // A page whose creation stopped with a fatal error has no window yet.
    if (current_tab_page->hwnd && !DestroyWindow(current_tab_page->hwnd))
        fatal_error("Failed to destroy window (%ld)", (long) GetLastError());
    current_tab_page->hwnd = NULL;
    current_tab_page = NULL;
}

// The tab control's own padding, as wide as the labels leave room for,
// and the room its selected tab takes beyond its neighbours.
#define DEFAULT_TAB_PADDING 6
#define VERTICAL_TAB_PADDING 3
#define SELECTED_TAB_ROOM 4

void fit_tab_labels(HWND tab_control)
{
    int count = (int) SendMessageA(tab_control, TCM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return;
    RECT client;
    GetClientRect(tab_control, &client);
    // Short labels ("Audio") need not take the control's default minimum.
    SendMessageA(tab_control, TCM_SETMINTABWIDTH, 0, 1);
    HFONT font = (HFONT) SendMessageA(tab_control, WM_GETFONT, 0, 0);
    for (int padding = DEFAULT_TAB_PADDING; padding >= 0; padding--)
    {
        SendMessageA(tab_control, TCM_SETPADDING, 0, MAKELPARAM(padding, VERTICAL_TAB_PADDING));
        // The tabs are measured again for a new font only.
        SendMessageA(tab_control, WM_SETFONT, (WPARAM) font, FALSE);
        // Both ends shown: with the last tab open, a strip too wide is
        // scrolled so that the last one ends inside and the first is out of
        // sight.
        RECT first, last;
        if (SendMessageA(tab_control, TCM_GETITEMRECT, 0, (LPARAM) &first) && first.left >= 0
            && SendMessageA(tab_control, TCM_GETITEMRECT, count - 1, (LPARAM) &last)
            && last.right + SELECTED_TAB_ROOM <= client.right)
            break;
    }
}

void relabel_tabs(void)
{
    for (int i = 0; i < NUM_TAB_PAGES; i++)
    {
        char label[512];
        load_language_string(tab_pages[i].label_id, label, sizeof label);
        // A label that is there already is left alone: each new one lays
        // out the strip at once.
        char shown[512];
        shown[0] = '\0';
        TCITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = TCIF_TEXT;
        item.pszText = shown;
        item.cchTextMax = sizeof shown;
        if (SendMessageA(main_tab_control, TCM_GETITEMA, i, (LPARAM) &item) && strcmp(shown, label) == 0)
            continue;
        item.pszText = label;
        item.cchTextMax = sizeof label;
        SendMessageA(main_tab_control, TCM_SETITEMA, i, (LPARAM) &item);
    }
    fit_tab_labels(main_tab_control);
    InvalidateRect(main_tab_control, NULL, TRUE);
}

void insert_tab_pages(void)
{
    SendMessageA(main_tab_control, CCM_SETUNICODEFORMAT, 1, 0);
    // The Language Selection page's set-up labels the tabs that exist when
    // it runs; a tab inserted after it is labelled once the last is in.
    bool tab_after_language = false;
    for (int i = 0; i < NUM_TAB_PAGES; i++)
    {
        TCITEMA item;
        memset(&item, 0, sizeof item);
        item.mask = TCIF_TEXT;
        item.pszText = tab_pages[i].name;
        SendMessageA(main_tab_control, TCM_INSERTITEMA, i, (LPARAM) &item);
        if (current_language_string_dll_instance)
            tab_after_language = true;
        if (tab_pages[i].on_inserted)
            tab_pages[i].on_inserted();
    }
    if (tab_after_language)
        refresh_main_window_texts();
    ASSERT (current_tab_page == NULL);
    open_tab_page(0);
}

void change_page_by(int step)
{
    // From the tab shown: a page chosen during a box opens after it.
    int index = (int) SendMessageA(main_tab_control, TCM_GETCURSEL, 0, 0) + step;
    if (index < 0)
        index = 0;
    if (index > NUM_TAB_PAGES - 1)
        index = NUM_TAB_PAGES - 1;
    if (step > 0)
        debug_print("current_tab_page_index = %d", index);
    SendMessageA(main_tab_control, TCM_SETCURFOCUS, index, 0);
}

void open_chosen_tab(void)
{
    int index = (int) SendMessageA(main_tab_control, TCM_GETCURSEL, 0, 0);
    if (index < 0 || index >= NUM_TAB_PAGES || index == current_tab_page->index)
        return;
    close_tab_page();
    open_tab_page(index);
}

