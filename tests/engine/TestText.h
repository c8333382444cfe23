// Helpers shared by the engine's tests: readable escapes for failure messages
// and the two implementations (fast engine, literal reference) side by side.
#pragma once

#include "Reference.h"
#include "engine/Engine.h"

#include <cstdio>
#include <string>
#include <string_view>

// The text as a C-like literal: CR, LF, tab, quotes and every unit outside
// printable ASCII escaped, so a failing input can be pasted back into a test.
inline std::string Escape(std::u16string_view text)
{
    std::string out = "u\"";
    for (char16_t c : text) {
        switch (c) {
        case u'\r':
            out += "\\r";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "\\x%04X\"u\"", unsigned(c));
                out += buffer;
            }
        }
    }
    return out + "\"";
}

// Compares texts through their escapes, so a failure shows both readably.
#define EXPECT_TEXT_EQ(actual, expected) EXPECT_EQ(Escape(actual), Escape(expected))

struct Implementation {
    const char *name;
    std::u16string (*cleanse)(std::u16string_view, const CleanseOptions &);
    std::u16string (*cleanseWithin)(std::u16string_view, const CleanseOptions &, std::size_t);
    std::u16string (*reflow)(std::u16string_view);
    std::u16string (*join)(std::u16string_view);
    std::u16string (*changeCase)(std::u16string_view);
    std::u16string (*convertCase)(std::u16string_view, CaseMode);
    std::u16string (*paragraphs)(std::u16string_view, int, int);
};

inline const Implementation kImplementations[] = {
    {"engine", ::CleanseText, ::CleanseTextWithin, ::ReflowText, ::JoinWrappedLines, ::ChangeCase,
     ::ConvertCase, ::FormatParagraphs},
    {"reference", reference::CleanseText, reference::CleanseTextWithin, reference::ReflowText,
     reference::JoinWrappedLines, reference::ChangeCase, reference::ConvertCase,
     reference::FormatParagraphs},
};

// The options of a first run: remove ">", case-blind, double spaces removed,
// reflow on, no replacement.
inline CleanseOptions FirstRunOptions()
{
    CleanseOptions options;
    options.RemoveEnabled = true;
    options.RemoveCharacter = u">";
    options.RemoveDoubleSpaces = true;
    options.Reflow = true;
    return options;
}
