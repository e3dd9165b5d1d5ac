// The platform functions of the window-less units, for native tests: boxes
// and debug lines are recorded, a fatal error throws, paths are folders of
// the test's choosing.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct fatal_error_exception : std::runtime_error
{
    explicit fatal_error_exception(const std::string &message) : std::runtime_error(message) {}
};

namespace native_platform
{
extern std::vector<std::string> warnings;
extern std::vector<std::string> debug_lines;
// Texts of the fake string library, by id; a missing id reads "".
extern std::map<int, std::string> strings;
// Whether a string library counts as loaded.
extern bool library_loaded;
// Folder given as the application-data folder ("." when empty).
extern std::string app_data_folder;
// Folder that stands for the launcher executable's folder.
extern std::string launcher_folder;

// Clears the records and restores the defaults above.
void reset(void);
}
