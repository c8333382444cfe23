/*
 * Passes wide strings to and from UTF-8 through unicode's UTF-16 converters, copying unit by unit,
 * and turns system error codes into UTF-8 text.
 */
#include "engine/WindowsText.h"

#include "engine/Unicode.h"

#include <windows.h>

std::optional<std::wstring> wideFromUtf8(std::string_view utf8)
{
    const std::optional<std::u16string> text = unicode::Utf16FromUtf8(utf8);
    if (!text)
        return std::nullopt;
    return std::wstring(text->begin(), text->end());
}

std::string utf8FromWide(std::wstring_view wide)
{
    return unicode::Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::string systemErrorText(unsigned long code)
{
    wchar_t *text = nullptr;
    // FormatMessageW allocates the buffer itself, and a result of 0 leaves message empty.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message(text, n);
    LocalFree(text);
    // Trailing CRs, LFs, full stops and spaces all go, in any mix.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : utf8FromWide(message);
}
