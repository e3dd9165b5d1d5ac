// Shared by the controller data tests: a fresh store and platform per
// test, a temporary folder tree, file bytes and fatal errors.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ctrl_db.h"
#include "ctrl_file.h"
#include "ctrl_def.h"
#include "test_guids.h"
#include "native_platform.h"

inline std::string read_bytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

inline bool file_exists(const std::string &path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Runs the statement and gives the text of the fatal error it ends with,
// or "" when it returns.
#define FATAL_TEXT(statement)                                  \
    ([&]() -> std::string {                                    \
        try { statement; }                                     \
        catch (const fatal_error_exception &error) { return error.what(); } \
        return "";                                             \
    }())

inline std::string lf_to_crlf(const std::string &text)
{
    std::string result;
    for (char c : text)
    {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// A temporary tree: <root>/appdata for the data file, <root>/config for
// the launcher, <root>/data/data/ascii/ctrllers for the database.
class controller_data_test : public ::testing::Test
{
protected:
    std::string root;

    void SetUp() override
    {
        char pattern[] = "/tmp/ctrl_data_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        mkdir((root + "/appdata").c_str(), 0777);
        mkdir((root + "/config").c_str(), 0777);
        mkdir((root + "/data").c_str(), 0777);
        mkdir((root + "/data/data").c_str(), 0777);
        mkdir((root + "/data/data/ascii").c_str(), 0777);
        mkdir((root + "/data/data/ascii/ctrllers").c_str(), 0777);
        native_platform::reset();
        native_platform::app_data_folder = root + "/appdata";
        native_platform::launcher_folder = root + "/config";
        clear_attached_joysticks();
        init_controller_database();
    }

    void TearDown() override
    {
        std::string command = "rm -rf '" + root + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }

    // The path as the launcher builds it, and the same file on this system.
    std::string data_file_path() const { return root + "/appdata\\Ostrelle\\ctrllers.dat"; }
    std::string data_file() const { return root + "/appdata/Ostrelle/ctrllers.dat"; }
    std::string database_file() const { return root + "/data/data/ascii/ctrllers/ctrllers.cdb"; }

    void write_data_file(const std::string &bytes)
    {
        mkdir((root + "/appdata/Ostrelle").c_str(), 0777);
        write_bytes(data_file(), bytes);
    }
};
