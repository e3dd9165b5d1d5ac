// The launcher's one font.
#include "font.h"

#include <string.h>

#include "boxes.h"

// Creates the font on the first call and gives the same handle on later ones; windows share it, so
// none of them may delete it.
HFONT get_shared_font(void)
{
    static HFONT font = NULL;
    if (!font)
    {
        LOGFONTA attributes;
        memset(&attributes, 0, sizeof attributes);
        // A positive height measures the whole character cell, internal leading included.
        attributes.lfHeight = 14;
        attributes.lfWeight = FW_THIN;
        attributes.lfCharSet = ANSI_CHARSET;
        attributes.lfOutPrecision = 0;
        attributes.lfClipPrecision = 0;
        attributes.lfQuality = PROOF_QUALITY;
        attributes.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        attributes.lfFaceName[0] = '\0';
        font = CreateFontIndirectA(&attributes);
        if (!font)
            fatal_error("Failed to create font");
    }
    return font;
}

void set_shared_font(HWND window)
{
    SendMessageA(window, WM_SETFONT, (WPARAM) get_shared_font(), 1);
}
