// Assertions that a written file (or any text) holds or lacks a piece of
// text; a failure names what was looked for and shows the whole text, its
// tabs and line ends made visible.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string visible_text(const std::string &text)
{
    std::string shown;
    for (char c : text)
        if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n\n";
        else
            shown += c;
    return shown;
}

// Holds part (from the offset from on).
inline ::testing::AssertionResult text_holds(const std::string &text, const std::string &part, size_t from = 0)
{
    if (from != std::string::npos && text.find(part, from) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << visible_text(part) << "\" is not in the text"
           << (from == 0 ? std::string() : " from offset " + (from == std::string::npos ? std::string("(none: its anchor is missing)") : std::to_string(from)))
           << "; the text (" << text.size() << " bytes):\n" << visible_text(text);
}

inline ::testing::AssertionResult text_lacks(const std::string &text, const std::string &part)
{
    size_t at = text.find(part);
    if (at == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << visible_text(part) << "\" is in the text at offset " << at
                                         << "; the text (" << text.size() << " bytes):\n" << visible_text(text);
}
