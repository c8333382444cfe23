// Texts quoted inside messages. A value of many kilobytes, or of many lines,
// quoted whole makes a message nobody can read: the start of it is enough to
// know which one it was.
#pragma once

#include <string>
#include <string_view>

// The text itself when it is one short line; else its first line, cut to a
// short line at a character's boundary, followed by "...". UTF-8 in and out.
std::string shortForMessage(std::string_view text);
