// GUIDs for the controller tests of both builds: a made-up instance, and
// a product as DirectInput gives it.
#pragma once

#include <stdint.h>
#include <string.h>

#include "guid.h"

inline GUID make_guid(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t last)
{
    GUID guid = {};
    guid.Data1 = data1;
    guid.Data2 = data2;
    guid.Data3 = data3;
    for (int i = 0; i < 8; i++)
        guid.Data4[i] = (uint8_t) (i * 17 + last);
    return guid;
}

// The product GUID DirectInput gives a USB HID device.
inline GUID usb_product_guid(uint16_t vendor, uint16_t product)
{
    GUID guid = {};
    guid.Data1 = (uint32_t) product << 16 | vendor;
    const uint8_t tail[8] = { 0, 0, 'P', 'I', 'D', 'V', 'I', 'D' };
    memcpy(guid.Data4, tail, 8);
    return guid;
}
