// Comparing a written text file with the bytes it must have: on a
// difference GoogleTest shows the first differing line, with its number
// and both versions, instead of the two whole files.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace same_lines_detail
{
// Lines as they are in the bytes, each with its line end, so a missing
// carriage return or final line end is a difference too.
inline std::vector<std::string> split_lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

inline std::string visible(const std::string &line)
{
    std::string text = "\"";
    for (unsigned char c : line)
    {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (c == '"' || c == '\\')
            text += std::string("\\") + (char) c;
        else if (c < 0x20 || c >= 0x7F)
        {
            char code[8];
            snprintf(code, sizeof code, "\\x%02X", c);
            text += code;
        }
        else
            text += (char) c;
    }
    return text + "\"";
}
}

inline testing::AssertionResult same_lines(const char *actual_expression, const char *expected_expression,
                                           const std::string &actual, const std::string &expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    std::vector<std::string> actual_lines = same_lines_detail::split_lines(actual);
    std::vector<std::string> expected_lines = same_lines_detail::split_lines(expected);
    size_t line = 0;
    while (line < actual_lines.size() && line < expected_lines.size() && actual_lines[line] == expected_lines[line])
        line++;
    auto version = [line](const std::vector<std::string> &lines) {
        return line < lines.size() ? same_lines_detail::visible(lines[line])
                                   : "(none: the text ends after line " + std::to_string(lines.size()) + ")";
    };
    return testing::AssertionFailure()
        << actual_expression << " and " << expected_expression << " differ first at line " << line + 1 << ":\n"
        << "  " << actual_expression << ": " << version(actual_lines) << "\n"
        << "  " << expected_expression << ": " << version(expected_lines);
}

// Byte for byte, reported by line.
#define EXPECT_SAME_LINES(actual, expected) EXPECT_PRED_FORMAT2(same_lines, actual, expected)

// A written file against its golden file. With GAMECFG_UPDATE_GOLDEN set
// (scripts/update-golden) the golden file is rewritten with the written
// bytes instead, for a change of the format that is meant.
inline testing::AssertionResult same_as_golden(const char *actual_expression, const char *path_expression,
                                               const std::string &actual, const std::string &path)
{
    const char *update = getenv("GAMECFG_UPDATE_GOLDEN");
    if (update && *update)
    {
        if (!write_file_bytes(path, actual))
            return testing::AssertionFailure() << "cannot write the golden file " << path;
        printf("golden file written: %s\n", path.c_str());
        return testing::AssertionSuccess();
    }
    std::string expected;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return testing::AssertionFailure() << "no golden file " << path << "; scripts/update-golden writes it";
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        expected.append(buffer, got);
    fclose(file);
    testing::AssertionResult result = same_lines(actual_expression, path_expression, actual, expected);
    if (!result)
        result << "\n(when the new bytes are meant, scripts/update-golden rewrites the golden files)";
    return result;
}

// Byte for byte against the golden file at path, reported by line.
#define EXPECT_SAME_AS_GOLDEN(actual, path) EXPECT_PRED_FORMAT2(same_as_golden, actual, path)
