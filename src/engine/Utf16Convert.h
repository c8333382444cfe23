// UTF-8 to UTF-16 and back, where the program meets a system that speaks
// UTF-16 (Windows: its command line and its registry).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The UTF-16 form of valid UTF-8; nothing for bytes that are not valid UTF-8
// (a bad or cut-off sequence, an overlong form, an encoded surrogate, a code
// point past U+10FFFF). A NUL stays a NUL.
std::optional<std::u16string> utf16FromUtf8(std::string_view utf8);

// The UTF-8 form of UTF-16; a lone surrogate, which UTF-8 cannot hold, becomes
// U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);
