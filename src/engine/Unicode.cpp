/*
 * Carries out the conversions Unicode.h declares. Whole-text conversion goes one code point at a
 * time through the header's inline DecodeUtf8, EncodeUtf16, CodePointAt and AppendCodePoint. The
 * ASCII-run functions take 16 bytes or units per SSE2 block and finish with a scalar loop that
 * keeps the same rules. The block loops store a whole block before they know where the run stops,
 * then report through Widened or Narrowed how far they read and wrote, so output past those counts
 * is not part of the result.
 */
#include "engine/Unicode.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace unicode
{

// Skips each ASCII run in one step, then decodes a single sequence; the first sequence DecodeUtf8
// rejects ends the scan. Example: "ab" then a lone C3 gives 2, as the run is 2 long and the
// cut-short C3 decodes to 0.
std::size_t WellFormedUtf8Length(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        i += AsciiRunLength(p + i, n - i, false);
        if (i == n)
            break;
        char32_t cp;
        const std::size_t length = DecodeUtf8(p + i, n - i, cp);
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

// Any ill-formed sequence anywhere discards the whole result, so there is never a partial output.
std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    // No sequence has more units than bytes.
    std::u16string out(n, u'\0');
    std::size_t written = 0;
    for (std::size_t i = 0; i < n;) {
        char32_t cp;
        const std::size_t length = DecodeUtf8(p + i, n - i, cp);
        if (length == 0)
            return std::nullopt;
        // A 1- to 3-byte sequence yields one unit and a 4-byte one yields two, so written never
        // passes i and the n-unit buffer is enough until the final resize.
        written += EncodeUtf16(cp, out.data() + written);
        i += length;
    }
    out.resize(written);
    return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16)
{
    std::string out;
    // The reserve fits all-ASCII text exactly; longer code points grow the string.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size();) {
        const CodePoint cp = CodePointAt(utf16, i);
        i += cp.length;
        // CodePointAt returns a lone surrogate as itself, and since UTF-8 cannot hold it, U+FFFD
        // is written instead.
        AppendCodePoint(out, IsSurrogate(cp.value) ? kReplacement : cp.value);
    }
    return out;
}

template <AtLf atLf>
Widened WidenAsciiRun(const unsigned char *src, std::size_t n, char16_t *dst, bool crBefore)
{
    // Each block is widened and stored first; the stop mask then marks non-ASCII bytes (and LFs
    // with AtLf::Stop), and its lowest set bit is where the run ends.
    std::size_t k = 0;
    char16_t *out = dst;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // Interleaving the 16 bytes with zero bytes gives 16 little-endian UTF-16 units, stored as two
    // halves of 8.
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
        // taken marks the block's bytes before the first stop, so CRs are added only inside the
        // run. Example: stop 0b1000 (first non-ASCII byte at 3) gives taken 0b0111; no stop gives
        // all 16 bits.
        const unsigned taken = stop != 0 ? (1u << std::countr_zero(stop)) - 1 : 0xFFFFu;
        std::size_t added = 0;
        if constexpr (atLf == AtLf::AddCr) {
            // Worked out in full for every block, so that CR LF text never branches here: the
            // LFs whose byte before is not a CR.
            const __m128i previous =
                k > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k - 1))
                      : _mm_or_si128(_mm_slli_si128(bytes, 1),
                                     _mm_cvtsi32_si128(crBefore ? '\r' : 0));
            // previous lines each byte up with the byte before it: read from memory once k > 0,
            // else the block shifted up one byte with a CR or zero in front, from crBefore. lone
            // then keeps the LFs within taken whose previous byte is not a CR.
            const unsigned lone = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(
                                      _mm_cmpeq_epi8(previous, cr), _mm_cmpeq_epi8(bytes, lf)))) &
                                  taken;
            // Each LF without a CR before it: a CR in its place, and the rest of the block (and
            // beyond) one unit further on.
            for (unsigned left = lone; left != 0; left &= left - 1) {
                const auto at = static_cast<std::size_t>(std::countr_zero(left));
                out[at + added] = u'\r';
                ++added;
                // Example: a lone LF at 5 with added 0 puts a CR at out[5], and the 16 bytes from
                // that LF are widened again into out[6..21]; a second lone LF at 9 then gets its
                // CR at out[10], one further on.
                widen(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + k + at)),
                      out + at + added);
            }
        }
        if (stop != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(stop));
            // Bytes read end at the first stop byte; units written are those of earlier blocks
            // plus the at bytes before the stop and the CRs added among them.
            return {k + at, std::size_t(out - dst) + at + added};
        }
        // A block with CRs added takes 16 + added units, and the next block starts right after
        // them, overwriting any units widened past this one.
        out += 16 + added;
    }
#endif
    // The tail takes what the blocks left (fewer than 32 bytes, or all of it without SSE2) one
    // byte at a time with the same rules.
    for (; k < n && src[k] < 0x80; ++k) {
        if (src[k] == '\n' && atLf != AtLf::Keep) {
            if constexpr (atLf == AtLf::Stop)
                break;
            // At k = 0 the byte before lies outside src, so crBefore stands for it.
            if (!(k > 0 ? src[k - 1] == '\r' : crBefore))
                *out++ = u'\r';
        }
        *out++ = src[k];
    }
    return {k, std::size_t(out - dst)};
}

// The header declares the template only; these three instantiations give every AtLf mode a
// definition that other files link against.
template Widened WidenAsciiRun<AtLf::Keep>(const unsigned char *, std::size_t, char16_t *, bool);
template Widened WidenAsciiRun<AtLf::Stop>(const unsigned char *, std::size_t, char16_t *, bool);
template Widened WidenAsciiRun<AtLf::AddCr>(const unsigned char *, std::size_t, char16_t *, bool);

// Unlike widening, it reads nothing past a block, so any 16 bytes left are enough for one.
// Example: "abc" then a byte of 0x80 or more gives 3, the lowest set bit of the mask.
std::size_t AsciiRunLength(const unsigned char *p, std::size_t n, bool stopAtLf)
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

template <bool dropCrBeforeLf>
Narrowed NarrowAsciiRun(const char16_t *src, std::size_t n, char *dst)
{
    // Each block packs 16 units into 16 bytes and stores them first; stop marks the non-ASCII
    // units, found by masking each unit with FF80, since an ASCII unit has no bit above bit 6 set.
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
        // Comparing each masked unit with zero gives FFFF or 0 per unit, which signed packing
        // keeps as FF or 0, so the movemask has a bit for each ASCII unit and its inverse marks
        // the stops.
        const __m128i ascii = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(lo, notAscii), zero),
                                              _mm_cmpeq_epi16(_mm_and_si128(hi, notAscii), zero));
        const unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xFFFFu;
        const unsigned taken = stop != 0 ? (1u << std::countr_zero(stop)) - 1 : 0xFFFFu;
        std::size_t dropped = 0;
        if constexpr (dropCrBeforeLf) {
            // Packed, a unit that is not ASCII becomes 0 or FF, never CR or LF.
            const unsigned crs = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
            // Blocks with no CR inside the run skip the LF search.
            if ((crs & taken) != 0) {
                // Bit 16 stands for the unit after the block, so a CR at 15 can still see its LF
                // after the shift by one.
                const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(
                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))) |
                                     unsigned(src[k + 16] == u'\n') << 16;
                // Each CR before an LF: the rest of the block (and beyond) one byte back.
                for (unsigned drop = crs & taken & (lfs >> 1); drop != 0; drop &= drop - 1) {
                    const auto at = static_cast<std::size_t>(std::countr_zero(drop));
                    ++dropped;
                    // Storing the 16 units after the CR from its own slot, moved back by the CRs
                    // dropped earlier, overwrites it. Example: with one CR dropped before, a CR at
                    // 9 sits at out[8], and units from k + 10 are stored there.
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + at + 1 - dropped),
                                     narrow(src + k + at + 1));
                }
            }
        }
        if (stop != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(stop));
            // Units read end at the first non-ASCII unit; bytes written are those before it less
            // the CRs dropped.
            return {k + at, std::size_t(out - dst) + at - dropped};
        }
        // The next block starts right after this one's bytes, overwriting any packed past them.
        out += 16 - dropped;
    }
#endif
    // The tail covers fewer than 33 units, or all of them without SSE2; when dropping, it ends the
    // run at any CR, whether or not an LF follows.
    for (; k < n && src[k] < 0x80 && !(dropCrBeforeLf && src[k] == u'\r'); ++k)
        *out++ = static_cast<char>(src[k]);
    return {k, std::size_t(out - dst)};
}

// Both modes get a definition here for other files to link against.
template Narrowed NarrowAsciiRun<false>(const char16_t *, std::size_t, char *);
template Narrowed NarrowAsciiRun<true>(const char16_t *, std::size_t, char *);

} // namespace unicode
