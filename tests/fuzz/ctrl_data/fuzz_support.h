// Shared by the controller data fuzz targets: a private folder tree for
// the files and a reset store.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ctrl_db.h"
#include "ctrl_file.h"
#include "file_bytes.h"
#include "native_platform.h"

inline const std::string &fuzz_root(void)
{
    static std::string root;
    if (root.empty())
    {
        char pattern[] = "/tmp/ctrl_fuzz_XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        root = pattern;
        for (const char *folder : { "/appdata", "/config", "/data", "/data/data", "/data/data/ascii",
                                    "/data/data/ascii/ctrllers" })
            mkdir((root + folder).c_str(), 0777);
    }
    return root;
}

inline void fuzz_reset(void)
{
    native_platform::reset();
    native_platform::app_data_folder = fuzz_root() + "/appdata";
    native_platform::launcher_folder = fuzz_root() + "/config";
    clear_attached_joysticks();
    init_controller_database();
}

inline void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}

