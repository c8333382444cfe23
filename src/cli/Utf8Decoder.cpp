#include "Utf8Decoder.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// The ASCII runs that make up most mail are moved 16 bytes at a time where SSE2 is there
// (every x86-64), byte by byte elsewhere.

// What an ASCII run does at an LF: nothing (no translation), stop (while the first line break
// is not known), or put a CR before it unless one is there.
enum class AtLf { Keep, Stop, AddCr };

struct Widened {
    std::size_t bytes; // read from src
    std::size_t units; // written to dst
};

// The run of ASCII bytes at src (ending at an LF too with AtLf::Stop), written to dst as UTF-16.
// crBefore: the byte before src was a CR. dst must have room for 2 n units: whole blocks are
// stored before the run's end is known.
template <AtLf atLf>
Widened widenAsciiRun(const unsigned char *src, std::size_t n, char16_t *dst, bool crBefore)
{
    std::size_t k = 0;
    char16_t *out = dst;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    const auto widen = [&zero](__m128i bytes, char16_t *at) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 8), _mm_unpackhi_epi8(bytes, zero));
    };
    // Bytes past the block are read to move its end when a CR goes in: 16 more must be there.
    for (; k + 32 <= n; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k));
        widen(bytes, out);
        unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if constexpr (atLf == AtLf::Stop)
            stop |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        const unsigned taken = stop != 0 ? (1u << std::countr_zero(stop)) - 1 : 0xFFFFu;
        std::size_t added = 0;
        if constexpr (atLf == AtLf::AddCr) {
            // Worked out in full for every block, so that CR LF text never branches here: the
            // LFs whose byte before is not a CR.
            const __m128i previous =
                k > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k - 1))
                      : _mm_or_si128(_mm_slli_si128(bytes, 1),
                                     _mm_cvtsi32_si128(crBefore ? '\r' : 0));
            const unsigned lone = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(
                                      _mm_cmpeq_epi8(previous, cr), _mm_cmpeq_epi8(bytes, lf)))) &
                                  taken;
            // Each LF without a CR before it: a CR in its place, and the rest of the block (and
            // beyond) one unit further on.
            for (unsigned left = lone; left != 0; left &= left - 1) {
                const auto at = static_cast<std::size_t>(std::countr_zero(left));
                out[at + added] = u'\r';
                ++added;
                widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k + at)),
                      out + at + added);
            }
        }
        if (stop != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(stop));
            return {k + at, std::size_t(out - dst) + at + added};
        }
        out += 16 + added;
    }
#endif
    for (; k < n && src[k] < 0x80; ++k) {
        if (src[k] == '\n' && atLf != AtLf::Keep) {
            if constexpr (atLf == AtLf::Stop)
                break;
            if (!(k > 0 ? src[k - 1] == '\r' : crBefore))
                *out++ = u'\r';
        }
        *out++ = src[k];
    }
    return {k, std::size_t(out - dst)};
}

// Length of the run of ASCII bytes at p (stopping at an LF too when stopAtLf).
std::size_t asciiRunLength(const unsigned char *p, std::size_t n, bool stopAtLf)
{
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; k + 16 <= n; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k));
        unsigned special = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (stopAtLf)
            special |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        if (special != 0)
            return k + static_cast<std::size_t>(std::countr_zero(special));
    }
#endif
    for (; k < n && p[k] < 0x80 && !(stopAtLf && p[k] == '\n'); ++k) {
    }
    return k;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the sequence a lead byte begins, or 0 for a byte that cannot
// begin one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// How many bytes at the end of p[0, n) begin a sequence that the next block
// must finish (0 to 3).
std::size_t unfinishedTail(const unsigned char *p, std::size_t n)
{
    for (std::size_t j = 1; j <= 3 && j <= n; ++j) {
        const unsigned char b = p[n - j];
        if (isContinuation(b))
            continue;
        return sequenceLength(b) > j ? j : 0;
    }
    return 0;
}

} // namespace

// Decodes (or, without Emit, checks) whole sequences; one cut off by the end of
// p is ill-formed.
template <bool Emit>
char16_t *Utf8Decoder::run(const unsigned char *p, std::size_t n, char16_t *dst)
{
    const auto emit = [&dst](char16_t unit) {
        if constexpr (Emit)
            *dst++ = unit;
    };
    const auto fail = [this](std::size_t at) {
        failed_ = true;
        errorAt_ = base_ + at;
    };
    std::size_t i = 0;
    while (i < n) {
        // Only the first line break matters while checking; after it, decoding puts a CR
        // before an LF without stopping there.
        const bool first = translate_ && !sawBreak_;
        if constexpr (Emit) {
            const bool crBefore = i > 0 ? p[i - 1] == '\r' : afterCr_;
            const Widened run = !translate_ ? widenAsciiRun<AtLf::Keep>(p + i, n - i, dst, crBefore)
                                : first     ? widenAsciiRun<AtLf::Stop>(p + i, n - i, dst, crBefore)
                                        : widenAsciiRun<AtLf::AddCr>(p + i, n - i, dst, crBefore);
            i += run.bytes;
            dst += run.units;
        } else {
            i += asciiRunLength(p + i, n - i, first);
        }
        if (i >= n)
            break;

        const unsigned c = p[i];
        if (c < 0x80) {
            // An LF, while translating.
            const bool afterCr = i > 0 ? p[i - 1] == '\r' : afterCr_;
            if (!sawBreak_) {
                sawBreak_ = true;
                firstBreakCrLf_ = afterCr;
            }
            if constexpr (Emit) {
                if (!afterCr)
                    *dst++ = u'\r';
                *dst++ = u'\n';
            }
            ++i;
            continue;
        }

        // Lead bytes C0, C1 and F5..FF never occur; E0, ED, F0 and F4 narrow the range of the
        // second byte to shut out overlong forms, surrogates and values above U+10FFFF.
        if (c < 0xC2 || c > 0xF4) {
            fail(i);
            return dst;
        }
        if (c < 0xE0) {
            if (i + 1 >= n || !isContinuation(p[i + 1])) {
                fail(i);
                return dst;
            }
            emit(static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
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
            fail(i);
            return dst;
        }
        if (c < 0xF0) {
            emit(static_cast<char16_t>(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                       (p[i + 2] & 0x3F)));
            i += 3;
            continue;
        }
        if (i + 3 >= n || !isContinuation(p[i + 3])) {
            fail(i);
            return dst;
        }
        const std::uint32_t cp = ((c & 0x07U) << 18) | ((p[i + 1] & 0x3FU) << 12) |
                                 ((p[i + 2] & 0x3FU) << 6) | (p[i + 3] & 0x3FU);
        emit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        emit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        i += 4;
    }
    afterCr_ = n > 0 ? p[n - 1] == '\r' : afterCr_;
    return dst;
}

template <bool Emit> std::size_t Utf8Decoder::feed(std::string_view bytes, char16_t *dst)
{
    if (failed_)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    char16_t *out = dst;
    std::size_t i = 0;
    if (carried_ > 0) {
        // Finish the sequence that the last block cut off.
        const std::size_t length = sequenceLength(carry_[0]);
        while (carried_ < length && i < n)
            carry_[carried_++] = p[i++];
        if (carried_ < length) {
            offset_ += n;
            return 0;
        }
        base_ = offset_ - (carried_ - i);
        out = run<Emit>(carry_, carried_, out);
        carried_ = 0;
        if (failed_)
            return 0;
    }
    const std::size_t tail = unfinishedTail(p + i, n - i);
    base_ = offset_ + i;
    out = run<Emit>(p + i, n - i - tail, out);
    if (failed_)
        return 0;
    for (std::size_t k = 0; k < tail; ++k)
        carry_[carried_++] = p[n - tail + k];
    offset_ += n;
    return std::size_t(out - dst);
}

std::size_t Utf8Decoder::decode(std::string_view bytes, char16_t *dst)
{
    return feed<true>(bytes, dst);
}

void Utf8Decoder::check(std::string_view bytes)
{
    feed<false>(bytes, nullptr);
}

void Utf8Decoder::finish()
{
    if (failed_ || carried_ == 0)
        return;
    base_ = offset_ - carried_;
    run<false>(carry_, carried_, nullptr); // cut off: ill-formed
    carried_ = 0;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes)
{
    Utf8Decoder decoder(false);
    std::u16string text(Utf8Decoder::maxUnits(bytes.size()), u'\0');
    text.resize(decoder.decode(bytes, text.data()));
    decoder.finish();
    if (decoder.failed())
        return std::nullopt;
    return text;
}
