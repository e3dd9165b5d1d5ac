// The Detail Level page.
#pragma once

#include <windows.h>

void init_detail_page(void);
HWND create_detail_page(HWND parent);
void fill_detail_page(void);
