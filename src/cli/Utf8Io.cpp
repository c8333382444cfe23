#include "Utf8Io.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kWriteBlock = std::size_t{1} << 18;

// The ASCII runs that make up most mail are moved 16 bytes at a time where SSE2 is there
// (every x86-64), byte by byte elsewhere.

// Length of the run of ASCII bytes at src (stopping at an LF too when stopAtLf), written to dst
// as UTF-16. dst must have room for n units: whole blocks of 16 are stored before the run's
// end is known.
std::size_t widenAsciiRun(const unsigned char *src, std::size_t n, char16_t *dst, bool stopAtLf)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k));
        unsigned special = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (stopAtLf)
            special |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k + 8), _mm_unpackhi_epi8(bytes, zero));
        if (special != 0)
            return k + static_cast<std::size_t>(std::countr_zero(special));
    }
#endif
    for (; k < n && src[k] < 0x80 && !(stopAtLf && src[k] == '\n'); ++k)
        dst[k] = src[k];
    return k;
}

// Length of the run of ASCII units other than CR at src, written to dst as bytes. dst must have
// room for n bytes.
std::size_t narrowAsciiRun(const char16_t *src, std::size_t n, char *dst)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(lo, hi), notAscii);
        const __m128i crs = _mm_or_si128(_mm_cmpeq_epi16(lo, cr), _mm_cmpeq_epi16(hi, cr));
        if (_mm_movemask_epi8(_mm_or_si128(
                _mm_xor_si128(_mm_cmpeq_epi16(high, zero), _mm_set1_epi8(-1)), crs)) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n && src[k] < 0x80 && src[k] != u'\r'; ++k)
        dst[k] = static_cast<char>(src[k]);
    return k;
}

std::size_t countLineFeeds(const char *p, std::size_t n)
{
    std::size_t count = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    // Byte-wide counters, summed before any of them can pass 255.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (k + 16 <= n) {
        __m128i counters = zero;
        for (int blocks = 0; blocks < 255 && k + 16 <= n; ++blocks, k += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, lf));
        }
        alignas(16) std::uint64_t sums[2];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), _mm_sad_epu8(counters, zero));
        count += static_cast<std::size_t>(sums[0] + sums[1]);
    }
#endif
    for (; k < n; ++k)
        count += p[k] == '\n';
    return count;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Bytes left in a seekable stream (a file), or 0 when the stream cannot tell (a pipe).
std::size_t remainingHint(std::istream &in)
{
    std::streambuf *buf = in.rdbuf();
    if (!buf || !in.good())
        return 0;
    const auto here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return 0;
    const auto end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    if (buf->pubseekpos(here, std::ios::in) != here) {
        in.setstate(std::ios::badbit);
        return 0;
    }
    if (end == std::streampos(-1) || end <= here)
        return 0;
    return static_cast<std::size_t>(end - here);
}

// The core of decodeUtf8 and utf8ToUtf16. `dst` has room for bytes.size() units, plus one per
// LF when translating. Returns the end of the written units, or nullptr with `errorAt` set.
char16_t *decodeInto(std::string_view bytes, bool translate, char16_t *dst, std::size_t &errorAt,
                     bool &sawBreak, bool &firstBreakCrLf)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = widenAsciiRun(p + i, n - i, dst, translate);
        dst += run;
        i += run;
        if (i >= n)
            break;

        const unsigned c = p[i];
        if (c < 0x80) {
            if (c == '\n' && translate) {
                const bool afterCr = i > 0 && p[i - 1] == '\r';
                if (!sawBreak) {
                    sawBreak = true;
                    firstBreakCrLf = afterCr;
                }
                if (!afterCr)
                    *dst++ = u'\r';
            }
            *dst++ = static_cast<char16_t>(c);
            ++i;
            continue;
        }

        // Lead bytes C0, C1 and F5..FF never occur; E0, ED, F0 and F4 narrow the range of the
        // second byte to shut out overlong forms, surrogates and values above U+10FFFF.
        if (c < 0xC2 || c > 0xF4) {
            errorAt = i;
            return nullptr;
        }
        if (c < 0xE0) {
            if (i + 1 >= n || !isContinuation(p[i + 1])) {
                errorAt = i;
                return nullptr;
            }
            *dst++ = static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
            continue;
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
        if (i + 1 >= n || p[i + 1] < lo || p[i + 1] > hi || i + 2 >= n ||
            !isContinuation(p[i + 2])) {
            errorAt = i;
            return nullptr;
        }
        if (c < 0xF0) {
            *dst++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                           (p[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        if (i + 3 >= n || !isContinuation(p[i + 3])) {
            errorAt = i;
            return nullptr;
        }
        const std::uint32_t cp = ((c & 0x07U) << 18) | ((p[i + 1] & 0x3FU) << 12) |
                                 ((p[i + 2] & 0x3FU) << 6) | (p[i + 3] & 0x3FU);
        *dst++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        *dst++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        i += 4;
    }
    return dst;
}

} // namespace

bool readAllBytes(std::istream &in, std::string &bytes)
{
    bytes.clear();
    // One byte more than a file's size lets the first read see the end at once.
    std::size_t want = remainingHint(in);
    want = want ? want + 1 : kReadBlock;
    std::size_t used = 0;
    while (in.good()) {
        if (bytes.size() - used == 0)
            bytes.resize(std::max(want, bytes.size() * 2));
        in.read(bytes.data() + used, static_cast<std::streamsize>(bytes.size() - used));
        used += static_cast<std::size_t>(in.gcount());
    }
    bytes.resize(used);
    return !in.bad();
}

std::optional<std::size_t> decodeUtf8(std::string_view bytes, bool translateBreaks,
                                      DecodedText &decoded)
{
    // Every byte gives at most one unit, and a lone LF gains a CR: size the text once.
    std::size_t bound = bytes.size();
    if (translateBreaks)
        bound += countLineFeeds(bytes.data(), bytes.size());
    decoded.text.clear();
    decoded.text.resize(bound);
    decoded.firstBreakCrLf = false;

    std::size_t errorAt = 0;
    bool sawBreak = false;
    char16_t *end = decodeInto(bytes, translateBreaks, decoded.text.data(), errorAt, sawBreak,
                               decoded.firstBreakCrLf);
    if (!end) {
        std::u16string().swap(decoded.text);
        return errorAt;
    }
    decoded.text.resize(static_cast<std::size_t>(end - decoded.text.data()));
    return std::nullopt;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes)
{
    DecodedText decoded;
    if (decodeUtf8(bytes, false, decoded))
        return std::nullopt;
    return std::move(decoded.text);
}

bool writeUtf8(std::u16string_view text, bool crLfAsLf, std::ostream &out)
{
    std::string block(kWriteBlock, '\0');
    char *buf = block.data();
    std::size_t len = 0;
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Room for the longest sequence (four bytes) is always kept.
        if (len >= kWriteBlock - 4) {
            if (!out.write(buf, static_cast<std::streamsize>(len)))
                return false;
            len = 0;
        }
        const std::size_t room = std::min(n - i, kWriteBlock - 4 - len);
        const std::size_t run = narrowAsciiRun(s + i, room, buf + len);
        i += run;
        len += run;
        if (run == room)
            continue;

        const char32_t c = s[i];
        if (c < 0x80) {
            // A CR: dropped before an LF when the output wants LF line breaks.
            if (!(crLfAsLf && i + 1 < n && s[i + 1] == u'\n'))
                buf[len++] = '\r';
            ++i;
            continue;
        }
        char32_t cp = c;
        ++i;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i < n && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
                cp = 0x10000 + ((c - 0xD800) << 10) + (s[i] - 0xDC00);
                ++i;
            } else {
                // Decoded input holds no unpaired surrogate and the engine keeps pairs whole;
                // should one appear all the same, write U+FFFD rather than invalid UTF-8.
                cp = 0xFFFD;
            }
        }
        if (cp < 0x800) {
            buf[len++] = static_cast<char>(0xC0 | (cp >> 6));
            buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            buf[len++] = static_cast<char>(0xE0 | (cp >> 12));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            buf[len++] = static_cast<char>(0xF0 | (cp >> 18));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    if (len > 0 && !out.write(buf, static_cast<std::streamsize>(len)))
        return false;
    return static_cast<bool>(out.flush());
}
