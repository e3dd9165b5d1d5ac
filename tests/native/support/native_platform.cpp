/*
 * Carries out the launcher's platform calls with POSIX file functions and in-memory records, so
 * code that uses them runs without windows. The variables in the namespace are the shared state:
 * tests set the folders and strings, the functions below read them, and boxes and debug lines are
 * appended for tests to inspect. Paths keep their backslashes until a file function converts them.
 * A fatal error leaves by exception, so nothing after the call runs.
 */
#include "native_platform.h"

#include <errno.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MISC.h"
#include "boxes.h"
#include "texts.h"
#include "files.h"

namespace native_platform
{
std::vector<std::string> warnings;
std::vector<std::string> debug_lines;
std::map<int, std::string> strings;
bool library_loaded = true;
std::string app_data_folder;
std::string launcher_folder = ".";

// The state is global and outlives a test, so without this call one test would see the records and
// folders of the test before it.
void reset(void)
{
    warnings.clear();
    debug_lines.clear();
    strings.clear();
    library_loaded = true;
    app_data_folder.clear();
    launcher_folder = ".";
}
}

// Text longer than the buffer is cut to MESSAGE_BUFFER_SIZE - 1 characters. The argument list is
// used up here; the caller still ends it.
static std::string format(const char *format, va_list arguments)
{
    char buffer[MESSAGE_BUFFER_SIZE];
    vsnprintf(buffer, sizeof buffer, format, arguments);
    return buffer;
}

// Ends in the same exception as any fatal error, so a test can catch both alike.
void report_assertion(const char *expression, const char *source_file, int line)
{
    fatal_error("ASSERT %s (%s:%d)", expression, source_file, line);
}

void debug_print(const char *format_text, ...)
{
    va_list arguments;
    va_start(arguments, format_text);
    native_platform::debug_lines.push_back(format(format_text, arguments));
    va_end(arguments);
}

int warning_box(const char *format_text, ...)
{
    va_list arguments;
    va_start(arguments, format_text);
    native_platform::warnings.push_back(format(format_text, arguments));
    va_end(arguments);
    return 1;
}

// Nothing runs inside a box here: a queued warning is recorded as shown.
void queue_warning(const char *format_text, ...)
{
    va_list arguments;
    va_start(arguments, format_text);
    native_platform::warnings.push_back(format(format_text, arguments));
    va_end(arguments);
}

void show_queued_warnings(void)
{
}

void format_box_text(char *buffer, size_t buffer_size, const char *format_text, va_list arguments)
{
    vsnprintf(buffer, buffer_size, format_text, arguments);
}

void fatal_error(const char *format_text, ...)
{
    va_list arguments;
    va_start(arguments, format_text);
    std::string message = format(format_text, arguments);
    // Must come before the throw, which leaves the function; the message already holds its own
    // copy of the text.
    va_end(arguments);
    throw fatal_error_exception(message);
}

void load_language_string(int id, char *buffer, int buffer_size)
{
    ASSERT (native_platform::library_loaded);
    buffer[0] = '\0';
    auto found = native_platform::strings.find(id);
    if (found != native_platform::strings.end() && buffer_size > 0)
        snprintf(buffer, buffer_size, "%s", found->second.c_str());
}

int get_app_data_folder(char *buffer, size_t buffer_size)
{
    const std::string &folder = native_platform::app_data_folder;
    // snprintf returns the length without the terminator, so a length equal to the buffer size
    // means cut text: "/tmp/a" needs 7 bytes, and with 6 the result is 0.
    int needed = snprintf(buffer, buffer_size, "%s", folder.empty() ? "." : folder.c_str());
    return needed >= 0 && (size_t) needed < buffer_size;
}

void get_launcher_file_path(const char *relative_path, char *buffer, size_t buffer_size)
{
    int needed = snprintf(buffer, buffer_size, "%s\\%s", native_platform::launcher_folder.c_str(), relative_path);
    if (needed < 0 || (size_t) needed >= buffer_size || needed > LONGEST_PATH)
        fatal_error("The launcher's folder is too long for its files (at most %d characters): \"%s\\%s\"",
                    LONGEST_PATH, native_platform::launcher_folder.c_str(), relative_path);
}

// Ask straight after the failing call, as later library calls may change errno.
int last_file_error(void)
{
    return errno;
}

int file_error_is_absent(int error)
{
    return error == ENOENT;
}

void file_error_text(int error, char *buffer, size_t buffer_size)
{
    snprintf(buffer, buffer_size, "%s", strerror(error));
}

// On a POSIX system a backslash is an ordinary filename character, so "a\b.dat" would otherwise
// name one file instead of b.dat in folder a.
static std::string unix_path(const char *path)
{
    std::string result = path;
    for (char &c : result)
        if (c == '\\')
            c = '/';
    return result;
}

FILE *open_file(const char *path, const char *mode)
{
    return fopen(unix_path(path).c_str(), mode);
}

void make_directory(const char *path)
{
    mkdir(unix_path(path).c_str(), 0777);
}

int flush_file_to_disk(FILE *file)
{
    // Moves the stdio buffer to the system first; fsync alone would miss bytes still held there.
    if (fflush(file) != 0)
        return 0;
    return fsync(fileno(file)) == 0 ? 1 : 0;
}

int replace_file(const char *source_path, const char *target_path)
{
    // rename replaces an existing target in one step, but fails across file systems, which gives
    // 0.
    return rename(unix_path(source_path).c_str(), unix_path(target_path).c_str()) == 0 ? 1 : 0;
}

void delete_file(const char *path)
{
    unlink(unix_path(path).c_str());
}

int file_is_read_only(const char *path)
{
    struct stat status;
    // Tests the three write bits: mode 0444 gives 1, 0644 gives 0. A folder or a missing file also
    // gives 0.
    return stat(unix_path(path).c_str(), &status) == 0 && S_ISREG(status.st_mode) && !(status.st_mode & 0222);
}

int file_write_time(const char *path, long long *time)
{
    struct stat status;
    // On failure the caller's time is left untouched.
    if (stat(unix_path(path).c_str(), &status) != 0)
        return 0;
    *time = (long long) status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    return 1;
}
