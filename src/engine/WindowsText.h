// Windows only: the system's wide strings and error texts, in the program's
// UTF-8 (Unicode.h does the converting).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The wide form of valid UTF-8; nothing for bytes that are not.
std::optional<std::wstring> wideFromUtf8(std::string_view utf8);

// The UTF-8 form of a wide string (a lone surrogate becomes U+FFFD).
std::string utf8FromWide(std::wstring_view wide);

// The system's words for an error code (GetLastError), without the line break
// and the full stop it ends with; "error N" when it has none.
std::string systemErrorText(unsigned long code);
