// The Windows GUID, also where windows.h is not available.
#pragma once

#include <stdint.h>
#include <string.h>

#ifdef _WIN32
#include <guiddef.h>
#else
typedef struct _GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
#endif

static inline int guids_equal(const GUID *a, const GUID *b)
{
    return memcmp(a, b, sizeof (GUID)) == 0;
}
