// Unicode text in the two forms the program meets: UTF-16 (the engine's text,
// Windows' wide strings, the registry) and UTF-8 (pipes, files, arguments).
// Well-formed UTF-8 is strict: overlong forms, encoded surrogates, code points
// past U+10FFFF and sequences cut short are all ill-formed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace unicode
{

// What stands for a code point that a form cannot hold (a lone surrogate in
// UTF-8).
inline constexpr char32_t kReplacement = 0xFFFD;

// --- UTF-16 -------------------------------------------------------------------------

constexpr bool IsHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

// The code point of a high surrogate followed by a low one.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The two halves of the pair for a code point past U+FFFF.
constexpr char16_t HighSurrogateOf(char32_t c)
{
    return char16_t(0xD800 + ((c - 0x10000) >> 10));
}
constexpr char16_t LowSurrogateOf(char32_t c)
{
    return char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
}

struct CodePoint {
    char32_t value;
    std::size_t length; // 1 or 2 units
};

// The code point that starts at unit i, read as if the text ended at its end:
// a pair is one code point, a lone surrogate stands for itself.
inline CodePoint CodePointAt(std::u16string_view text, std::size_t i)
{
    const char16_t u = text[i];
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        return {CombineSurrogates(u, text[i + 1]), 2};
    return {u, 1};
}

// Writes c as one or two units at dst; returns how many.
inline std::size_t EncodeUtf16(char32_t c, char16_t *dst)
{
    if (c < 0x10000) {
        dst[0] = char16_t(c);
        return 1;
    }
    dst[0] = HighSurrogateOf(c);
    dst[1] = LowSurrogateOf(c);
    return 2;
}

inline void AppendCodePoint(std::u16string &out, char32_t c)
{
    char16_t units[2];
    out.append(units, EncodeUtf16(c, units));
}

// --- UTF-8 --------------------------------------------------------------------------

inline bool IsUtf8Continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the sequence a lead byte begins, or 0 for a byte that cannot
// begin one.
inline std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The well-formed sequence at p[0, n) (n >= 1): its length, with its code
// point in cp; 0 when it is ill-formed or cut short by n.
inline std::size_t DecodeUtf8(const unsigned char *p, std::size_t n, char32_t &cp)
{
    const unsigned c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // Lead bytes C0, C1 and F5..FF never occur; E0, ED, F0 and F4 narrow the range of the
    // second byte to shut out overlong forms, surrogates and values above U+10FFFF.
    if (c < 0xC2 || c > 0xF4)
        return 0;
    if (c < 0xE0) {
        if (n < 2 || !IsUtf8Continuation(p[1]))
            return 0;
        cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (c == 0xE0)
        lo = 0xA0;
    else if (c == 0xED)
        hi = 0x9F;
    else if (c == 0xF0)
        lo = 0x90;
    else if (c == 0xF4)
        hi = 0x8F;
    if (n < 3 || p[1] < lo || p[1] > hi || !IsUtf8Continuation(p[2]))
        return 0;
    if (c < 0xF0) {
        cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (n < 4 || !IsUtf8Continuation(p[3]))
        return 0;
    cp = ((c & 0x07U) << 18) | ((p[1] & 0x3FU) << 12) | ((p[2] & 0x3FU) << 6) | (p[3] & 0x3FU);
    return 4;
}

// Writes the UTF-8 of cp (at most U+10FFFF, not a surrogate) at dst, which has
// room for four bytes; returns how many.
inline std::size_t EncodeUtf8(char32_t cp, char *dst)
{
    if (cp < 0x80) {
        dst[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        dst[0] = static_cast<char>(0xC0 | (cp >> 6));
        dst[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        dst[0] = static_cast<char>(0xE0 | (cp >> 12));
        dst[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        dst[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    dst[0] = static_cast<char>(0xF0 | (cp >> 18));
    dst[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    dst[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    dst[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

inline void AppendCodePoint(std::string &out, char32_t cp)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(cp, bytes));
}

// The length of the longest well-formed start of bytes: bytes.size() when all
// of it is well-formed, else the offset of the first ill-formed sequence.
std::size_t WellFormedUtf8Length(std::string_view bytes);

// The UTF-16 form of well-formed UTF-8; nothing for anything else. A NUL stays
// a NUL.
std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8);

// The UTF-8 form of UTF-16; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);

// --- ASCII runs, the bulk of mail: 16 at a time where SSE2 is there ----------------

// What widening does at an LF: nothing, stop there, or put a CR before it
// unless one is there.
enum class AtLf { Keep, Stop, AddCr };

struct Widened {
    std::size_t bytes; // read from src
    std::size_t units; // written to dst
};

// The run of ASCII bytes at src (ending at an LF too with AtLf::Stop), written
// to dst as UTF-16. crBefore: the byte before src was a CR. dst must have room
// for 2 n units: whole blocks are stored before the run's end is known.
template <AtLf atLf>
Widened WidenAsciiRun(const unsigned char *src, std::size_t n, char16_t *dst, bool crBefore);

// The length of the run of ASCII bytes at p (stopping at an LF too when
// stopAtLf).
std::size_t AsciiRunLength(const unsigned char *p, std::size_t n, bool stopAtLf);

struct Narrowed {
    std::size_t units; // read from src
    std::size_t bytes; // written to dst
};

// The run of ASCII units at src, written to dst as bytes. With dropCrBeforeLf,
// the CR of each CR LF is left out, and the run ends at a CR whose next unit
// is not in sight. dst must have room for n bytes: whole blocks are stored
// before the run's end is known.
template <bool dropCrBeforeLf>
Narrowed NarrowAsciiRun(const char16_t *src, std::size_t n, char *dst);

} // namespace unicode
