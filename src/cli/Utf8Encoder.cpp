#include "Utf8Encoder.h"

#include "ByteSink.h"

#include <algorithm>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

struct Narrowed {
    std::size_t units; // read from src
    std::size_t bytes; // written to dst
};

// The run of ASCII units at src, written to dst as bytes. With dropCrBeforeLf, the CR of each
// CR LF is left out, and the run ends at a CR whose next unit is not in sight. dst must have room
// for n bytes: whole blocks are stored before the run's end is known.
template <bool dropCrBeforeLf>
Narrowed narrowAsciiRun(const char16_t *src, std::size_t n, char *dst)
{
    std::size_t k = 0;
    char *out = dst;
#if defined(__SSE2__)
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const auto narrow = [](const char16_t *at) {
        // Right for ASCII units.
        return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 8)));
    };
    // Units past the block are read to move its end back when a CR is left out, and the unit
    // after it tells whether its last CR goes: 17 more must be there.
    for (; k + 33 <= n; k += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k + 8));
        const __m128i bytes = _mm_packus_epi16(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
        const __m128i ascii = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(lo, notAscii), zero),
                                              _mm_cmpeq_epi16(_mm_and_si128(hi, notAscii), zero));
        const unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xFFFFu;
        const unsigned taken = stop != 0 ? (1u << std::countr_zero(stop)) - 1 : 0xFFFFu;
        std::size_t dropped = 0;
        if constexpr (dropCrBeforeLf) {
            // Packed, a unit that is not ASCII becomes 0 or FF, never CR or LF.
            const unsigned crs = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            if ((crs & taken) != 0) {
                const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(
                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))) |
                                     unsigned(src[k + 16] == u'\n') << 16;
                // Each CR before an LF: the rest of the block (and beyond) one byte back.
                for (unsigned drop = crs & taken & (lfs >> 1); drop != 0; drop &= drop - 1) {
                    const auto at = static_cast<std::size_t>(std::countr_zero(drop));
                    ++dropped;
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 1 - dropped),
                                     narrow(src + k + at + 1));
                }
            }
        }
        if (stop != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(stop));
            return {k + at, std::size_t(out - dst) + at - dropped};
        }
        out += 16 - dropped;
    }
#endif
    for (; k < n && src[k] < 0x80 && !(dropCrBeforeLf && src[k] == u'\r'); ++k)
        *out++ = static_cast<char>(src[k]);
    return {k, std::size_t(out - dst)};
}

bool isHigh(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLow(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

Utf8Encoder::Utf8Encoder(ByteSink &sink, bool crLfAsLf)
    : sink_(sink), crLfAsLf_(crLfAsLf), block_(std::make_unique_for_overwrite<char[]>(kBlock))
{
}

Utf8Encoder::~Utf8Encoder() = default;

void Utf8Encoder::spill()
{
    sink_.write(block_.get(), used_);
    used_ = 0;
}

// Room for the longest sequence (four bytes) is always kept.
void Utf8Encoder::put(char32_t cp)
{
    char *buf = block_.get();
    if (cp < 0x80) {
        buf[used_++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        buf[used_++] = static_cast<char>(0xC0 | (cp >> 6));
        buf[used_++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        buf[used_++] = static_cast<char>(0xE0 | (cp >> 12));
        buf[used_++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        buf[used_++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        buf[used_++] = static_cast<char>(0xF0 | (cp >> 18));
        buf[used_++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        buf[used_++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        buf[used_++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    if (used_ > kBlock - 4)
        spill();
}

void Utf8Encoder::write(std::u16string_view units)
{
    const char16_t *s = units.data();
    const std::size_t n = units.size();
    std::size_t i = 0;
    if (n > 0 && pendingCr_) {
        pendingCr_ = false;
        if (!(crLfAsLf_ && s[0] == u'\n'))
            put(u'\r');
    }
    if (n > 0 && pendingHigh_ != 0) {
        const char32_t high = std::exchange(pendingHigh_, 0);
        if (isLow(s[0])) {
            put(0x10000 + ((high - 0xD800) << 10) + (s[0] - 0xDC00));
            ++i;
        } else {
            put(0xFFFD);
        }
    }
    while (i < n) {
        const std::size_t room = std::min(n - i, kBlock - 4 - used_);
        char *dst = block_.get() + used_;
        const Narrowed run = crLfAsLf_ ? narrowAsciiRun<true>(s + i, room, dst)
                                       : narrowAsciiRun<false>(s + i, room, dst);
        i += run.units;
        used_ += run.bytes;
        if (used_ >= kBlock - 4) {
            spill();
            continue;
        }
        if (run.units == room)
            continue;

        const char32_t c = s[i++];
        if (c == u'\r') {
            // Dropped before an LF when the output wants LF line breaks.
            if (i == n)
                pendingCr_ = true;
            else if (!(crLfAsLf_ && s[i] == u'\n'))
                put(c);
        } else if (isHigh(c) && i == n) {
            pendingHigh_ = char16_t(c);
        } else if (isHigh(c) && isLow(s[i])) {
            put(0x10000 + ((c - 0xD800) << 10) + (s[i] - 0xDC00));
            ++i;
        } else if (isHigh(c) || isLow(c)) {
            // Decoded input holds no unpaired surrogate and the engine keeps
            // pairs whole; should one appear all the same, write U+FFFD rather
            // than invalid UTF-8.
            put(0xFFFD);
        } else {
            put(c);
        }
    }
}

void Utf8Encoder::finish()
{
    if (pendingCr_)
        put(u'\r');
    if (pendingHigh_ != 0)
        put(0xFFFD);
    pendingCr_ = false;
    pendingHigh_ = 0;
    if (used_ > 0)
        spill();
    sink_.flush();
}
