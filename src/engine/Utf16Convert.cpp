/*
 * Converts between UTF-8 and UTF-16 one code point at a time, using CaseFold.h's surrogate,
 * pair-reading and appending helpers, and turns down ill-formed UTF-8 as a whole.
 */
#include "Utf16Convert.h"

#include "CaseFold.h"

// The lead byte's top bits give the continuation count and the least code point that length may
// encode, so an overlong form fails the least check. Example: C0 80 decodes to 0, below 0x80, and
// gives nullopt.
std::optional<std::u16string> utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const unsigned char lead = byte(pos);
        if (lead < 0x80) {
            out.push_back(lead);
            ++pos;
            continue;
        }
        std::size_t extra;
        char32_t c, least;
        if ((lead & 0xE0) == 0xC0)
            extra = 1, c = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, c = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, c = lead & 0x07, least = 0x10000;
        else
            return std::nullopt;
        // True when fewer than extra bytes follow the lead: E2 82 at the end leaves 2, not more
        // than extra 2.
        if (utf8.size() - pos <= extra)
            return std::nullopt;
        for (std::size_t i = 1; i <= extra; ++i) {
            if ((byte(pos + i) & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (byte(pos + i) & 0x3F);
        }
        // Leads F5 to F7 pass the mask but give values past 0x10FFFF, caught here along with
        // encoded surrogates.
        if (c < least || c > 0x10FFFF || casefold::IsSurrogate(c))
            return std::nullopt;
        casefold::AppendCodePoint(out, c);
        pos += extra + 1;
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();) {
        const casefold::CodePoint cp = casefold::CodePointAt(utf16, i);
        i += cp.length;
        // Lone surrogates become U+FFFD; each branch then writes the 1 to 4 bytes its range needs.
        const char32_t c = casefold::IsSurrogate(cp.value) ? 0xFFFD : cp.value;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}
