/* Test double of dsound.dll: DirectSoundEnumerateA reports the devices
 * listed in the file named by GAMECFG_DSOUND_SCENARIO, one a line:
 *   device <description>
 * (# starts a comment). No scenario: nothing is reported and the call
 * fails. Nothing can be created. After each enumeration the number of
 * devices reported is left in the process's GAMECFG_DSOUND_REPORTED. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "../named_file.h"

#define DSERR_GENERIC_CODE ((HRESULT) 0x80004005L)
#define DSERR_NODRIVER_CODE ((HRESULT) 0x88780078L)

typedef BOOL (CALLBACK *enumerate_callback_a)(GUID *, const char *, const char *, void *);
typedef BOOL (CALLBACK *enumerate_callback_w)(GUID *, const WCHAR *, const WCHAR *, void *);

static GUID device_guid(int index)
{
    GUID guid = { 0x6a1d0000u + (unsigned) index, 0x5d1e, 0x4d0b, { 0x9a, 0x51, 0, 0, 0, 0, 0, 1 } };
    return guid;
}

/* Calls report(index, description) for each device until it answers FALSE. */
static int play_scenario(BOOL (*report)(int, const char *, void *), void *context)
{
    char path[MAX_PATH];
    FILE *file = open_named_file("GAMECFG_DSOUND_SCENARIO", "r", path);
    if (!file)
        return 0;
    char line[2048];
    int index = 0;
    while (fgets(line, sizeof line, file))
    {
        line[strcspn(line, "\r\n")] = '\0';
        if (strncmp(line, "device ", 7) != 0)
            continue;
        if (!report(index++, line + 7, context))
            break;
    }
    fclose(file);
    char count[16];
    snprintf(count, sizeof count, "%d", index);
    SetEnvironmentVariableA("GAMECFG_DSOUND_REPORTED", count);
    return 1;
}

struct context_a
{
    enumerate_callback_a callback;
    void *context;
};

static BOOL report_a(int index, const char *description, void *context)
{
    struct context_a *c = (struct context_a *) context;
    GUID guid = device_guid(index);
    return c->callback(&guid, description, "double.drv", c->context);
}

HRESULT WINAPI DirectSoundEnumerateA(enumerate_callback_a callback, void *context)
{
    if (!callback)
        return DSERR_GENERIC_CODE;
    struct context_a c = { callback, context };
    return play_scenario(report_a, &c) ? S_OK : DSERR_GENERIC_CODE;
}

struct context_w
{
    enumerate_callback_w callback;
    void *context;
};

static BOOL report_w(int index, const char *description, void *context)
{
    struct context_w *c = (struct context_w *) context;
    WCHAR wide[2048];
    MultiByteToWideChar(CP_ACP, 0, description, -1, wide, 2048);
    GUID guid = device_guid(index);
    return c->callback(&guid, wide, L"double.drv", c->context);
}

HRESULT WINAPI DirectSoundEnumerateW(enumerate_callback_w callback, void *context)
{
    if (!callback)
        return DSERR_GENERIC_CODE;
    struct context_w c = { callback, context };
    return play_scenario(report_w, &c) ? S_OK : DSERR_GENERIC_CODE;
}

HRESULT WINAPI DirectSoundCreate(const GUID *device, void **sound, void *outer)
{
    (void) device; (void) outer;
    if (sound)
        *sound = NULL;
    return DSERR_NODRIVER_CODE;
}

HRESULT WINAPI DirectSoundCreate8(const GUID *device, void **sound, void *outer)
{
    return DirectSoundCreate(device, sound, outer);
}
