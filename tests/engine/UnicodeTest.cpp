// UTF-8 and UTF-16: every length of sequence, the edges of what is well-formed,
// surrogates, and the ASCII fast paths against a byte-by-byte reading.
#include "engine/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

TEST(Unicode, ValidTextBothWays)
{
    // The explicit length 11 keeps the embedded NUL: 1 byte for a, 1 for NUL, 2 for é, 3 for € and
    // 4 for the emoji.
    const std::string utf8 = std::string("a\0é€😀", 11);
    // The length 4 keeps the NUL on the UTF-16 side too; the emoji lies above U+FFFF and so takes
    // the surrogate pair D83D DE00.
    const std::u16string utf16 = std::u16string(u"a\0é€", 4) + u"\xD83D\xDE00";
    EXPECT_EQ(unicode::Utf16FromUtf8(utf8), utf16);
    EXPECT_EQ(unicode::Utf8FromUtf16(utf16), utf8);
    // The result is an optional, and it compares equal to u"" only when it holds a value, so empty
    // input must succeed rather than be refused.
    EXPECT_EQ(unicode::Utf16FromUtf8(""), u"");
    EXPECT_EQ(unicode::Utf16FromUtf8("\xF4\x8F\xBF\xBF"),
              std::u16string(u"\xDBFF\xDFFF")); // U+10FFFF
}

TEST(Unicode, RefusesWhatIsNotUtf8)
{
    // In order: bytes that can never start a sequence, continuations with no lead, sequences cut
    // short, overlong forms, an encoded surrogate, a code point above U+10FFFF, a lead followed by
    // ASCII, and a five-byte form.
    for (const char *bad : {"\xFF", "a\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xE0\x80\xAF",
                            "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\x28", "\xF8\x88\x80\x80\x80"})
        EXPECT_FALSE(unicode::Utf16FromUtf8(bad).has_value()) << testing::PrintToString(bad);
}

TEST(Unicode, ALoneSurrogateBecomesAReplacementCharacter)
{
    // EF BF BD is U+FFFD in UTF-8; each unpaired unit becomes one of these, and the text around it
    // is kept.
    EXPECT_EQ(unicode::Utf8FromUtf16(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(unicode::Utf8FromUtf16(u"\xDC00z"), "\xEF\xBF\xBDz");
    EXPECT_EQ(unicode::Utf8FromUtf16(u"\xDE00\xD83D"),
              "\xEF\xBF\xBD\xEF\xBF\xBD"); // the wrong way round
}

// The first and last code point of each length, and the bytes just outside
// the ranges that the second byte of E0, ED, F0 and F4 allows.
TEST(Unicode, DecodesAtTheEdgesOfWellFormed)
{
    struct Case {
        std::string bytes;
        // DecodeUtf8 returns the number of bytes it consumed, so 0 marks a refusal.
        std::size_t length; // 0: ill-formed
        char32_t cp;
    };
    // The last row has a stray continuation after a complete euro sign; only the first 3 bytes are
    // decoded, and the rest is left for a later call.
    const Case cases[] = {
        {std::string(1, '\0'), 1, 0},
        {"\x7F", 1, 0x7F},
        {"\xC2\x80", 2, 0x80},
        {"\xDF\xBF", 2, 0x7FF},
        {"\xC1\xBF", 0, 0}, // overlong U+7F
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xE0\x9F\xBF", 0, 0}, // overlong U+7FF
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xED\xA0\x80", 0, 0}, // U+D800
        {"\xEE\x80\x80", 3, 0xE000},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF0\x8F\xBF\xBF", 0, 0}, // overlong U+FFFF
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xF4\x90\x80\x80", 0, 0}, // U+110000
        {"\xF5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},
        {"\xE2\x82", 0, 0}, // cut short
        {"\xF0\x9F\x98", 0, 0},
        {"\xF0\x9F\x98\x41", 0, 0}, // not a continuation
        {"\xE2\x82\xAC\x80", 3, 0x20AC},
    };
    for (const Case &c : cases) {
        char32_t cp = 0;
        const auto *p = reinterpret_cast<const unsigned char *>(c.bytes.data());
        const std::size_t length = unicode::DecodeUtf8(p, c.bytes.size(), cp);
        EXPECT_EQ(length, c.length) << testing::PrintToString(c.bytes);
        // cp is compared only after a successful decode of the expected length; on failure its
        // value is not checked.
        if (length != 0 && length == c.length) {
            EXPECT_EQ(cp, c.cp) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(Unicode, EncodesEveryLengthBothForms)
{
    struct Case {
        char32_t cp;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {0x41, "A", u"A"},
        {0x7FF, "\xDF\xBF", u"\x07FF"},
        {0x800, "\xE0\xA0\x80", u"\x0800"},
        {0xFFFF, "\xEF\xBF\xBF", u"\xFFFF"},
        {0x1F600, "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const Case &c : cases) {
        std::string utf8;
        // AppendCodePoint is used with both string types and must encode the same code point as
        // UTF-8 and as UTF-16.
        unicode::AppendCodePoint(utf8, c.cp);
        EXPECT_EQ(utf8, c.utf8);
        std::u16string utf16;
        unicode::AppendCodePoint(utf16, c.cp);
        EXPECT_EQ(utf16, c.utf16);
        // CodePointAt reads a whole surrogate pair at once, so the length it reports is the full
        // unit count of the encoding, 1 or 2.
        const unicode::CodePoint read = unicode::CodePointAt(utf16, 0);
        EXPECT_EQ(read.value, c.cp);
        EXPECT_EQ(read.length, utf16.size());
    }
    // (0xD83D - 0xD800) << 10 is 0xF400, plus (0xDE00 - 0xDC00) gives 0xF600, and adding 0x10000
    // gives 0x1F600.
    EXPECT_EQ(unicode::CombineSurrogates(0xD83D, 0xDE00), char32_t(0x1F600));
    // A lone or misordered surrogate is read as itself.
    EXPECT_EQ(unicode::CodePointAt(std::u16string{0xD83D, u'a'}, 0).length, 1u);
    // A low surrogate first is not the start of a pair, so only that unit is read.
    EXPECT_EQ(unicode::CodePointAt(u"\xDE00\xD83D", 0).value, char32_t(0xDE00));
    EXPECT_EQ(unicode::CodePointAt(u"\xD83D", 0).value, char32_t(0xD83D));
}

TEST(Unicode, WellFormedLengthNamesTheFirstBadSequence)
{
    const std::string longAscii(40, 'a');
    // The lengths count the well-formed bytes before the first bad sequence: a truncated lead at
    // the end stops at 2, and 2 + 40 = 42 and 40 + 3 = 43 put the bad or last sequence after a
    // long plain ASCII run.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"plain", 5},
        {"abc\xED\xA0\x80", 3},
        {"\xC3\xA9\xC3", 2},
        {"\xC3\xA9" + longAscii + "\xFF" + longAscii, 42},
        {longAscii + "\xE2\x82\xAC", 43},
    };
    for (const auto &[bytes, length] : cases)
        EXPECT_EQ(unicode::WellFormedUtf8Length(bytes), length) << testing::PrintToString(bytes);
}

// Texts of every length up to a few blocks, made of the units that the fast
// paths treat apart: letters, CR, LF and a unit that is not ASCII.
std::vector<std::vector<unsigned>> MixedTexts(unsigned notAscii)
{
    // A fixed seed keeps every run of the test on the same 81 × 12 = 972 texts.
    std::vector<std::vector<unsigned>> texts;
    std::uint32_t seed = 12345;
    const unsigned alphabet[] = {'a', 'b', '\r', '\n', notAscii};
    for (std::size_t length = 0; length <= 80; ++length) {
        for (int variant = 0; variant < 12; ++variant) {
            std::vector<unsigned> text;
            // Mostly letters, so that runs cross whole blocks.
            const unsigned rare = 2 + unsigned(variant % 4) * 8;
            for (std::size_t i = 0; i < length; ++i) {
                seed = seed * 1103515245u + 12345u;
                // rare is 2, 10, 18 or 26. Draws below rare give a or b by parity, and the three
                // draws above give CR, LF or the non-ASCII unit, so for rare = 2 only 2 in 5 units
                // are letters and for 26 it is 26 in 29.
                const unsigned r = (seed >> 16) % (rare + 3);
                text.push_back(alphabet[r < rare ? r % 2 : 2 + (r - rare)]);
            }
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

// 0xC3 is used only because it is at or above 0x80, which ends every ASCII run.
TEST(Unicode, WideningAsciiRunsAgreesWithAByteByByteReading)
{
    for (const std::vector<unsigned> &units : MixedTexts(0xC3)) {
        const std::vector<unsigned char> src(units.begin(), units.end());
        const std::size_t n = src.size();
        // crBefore says whether the unit just before this text was a CR, so that an LF at position
        // 0 already counts as paired.
        for (const bool crBefore : {false, true}) {
            // What each mode reads and writes, one byte at a time.
            std::size_t keep = 0;
            // keep is the Keep and AddCr length, which runs up to the first non-ASCII byte; stop
            // also ends at the first LF.
            while (keep < n && src[keep] < 0x80)
                ++keep;
            std::size_t stop = 0;
            while (stop < n && src[stop] < 0x80 && src[stop] != '\n')
                ++stop;
            std::u16string withCr;
            for (std::size_t k = 0; k < keep; ++k) {
                // AddCr's expected output puts a CR before each LF that lacks one, so a\nb becomes
                // a\r\nb while \r\n stays as it is.
                if (src[k] == '\n' && !(k > 0 ? src[k - 1] == '\r' : crBefore))
                    withCr += u'\r';
                withCr += char16_t(src[k]);
            }
            const std::u16string plain(src.begin(), src.begin() + std::ptrdiff_t(keep));
            const std::string shown = testing::PrintToString(std::string(src.begin(), src.end()));

            // AddCr can double each byte, when every byte is an unpaired LF, so 2n units plus
            // slack always fit.
            std::u16string out(2 * n + 4, u'\0');
            unicode::Widened run =
                unicode::WidenAsciiRun<unicode::AtLf::Keep>(src.data(), n, out.data(), crBefore);
            EXPECT_EQ(run.bytes, keep) << shown;
            EXPECT_EQ(out.substr(0, run.units), plain) << shown;

            run = unicode::WidenAsciiRun<unicode::AtLf::Stop>(src.data(), n, out.data(), crBefore);
            EXPECT_EQ(run.bytes, stop) << shown;
            EXPECT_EQ(out.substr(0, run.units), plain.substr(0, stop)) << shown;

            run = unicode::WidenAsciiRun<unicode::AtLf::AddCr>(src.data(), n, out.data(), crBefore);
            EXPECT_EQ(run.bytes, keep) << shown;
            EXPECT_EQ(out.substr(0, run.units), withCr) << shown;

            // AsciiRunLength with false must match keep and with true must match stop, the same
            // lengths the widening modes give.
            EXPECT_EQ(unicode::AsciiRunLength(src.data(), n, false), keep) << shown;
            EXPECT_EQ(unicode::AsciiRunLength(src.data(), n, true), stop) << shown;
        }
    }
}

TEST(Unicode, NarrowingAsciiRunsAgreesWithAUnitByUnitReading)
{
    // 0x20AC needs three UTF-8 bytes, so it always ends an ASCII run.
    for (const std::vector<unsigned> &units : MixedTexts(0x20AC)) {
        const std::u16string src(units.begin(), units.end());
        const std::size_t n = src.size();
        std::size_t keep = 0;
        while (keep < n && src[keep] < 0x80)
            ++keep;
        const std::string shown = testing::PrintToString(unicode::Utf8FromUtf16(src));
        // An ASCII unit narrows to one byte, so n bytes plus slack always fit.
        std::string out(n + 4, '\0');

        unicode::Narrowed run = unicode::NarrowAsciiRun<false>(src.data(), n, out.data());
        EXPECT_EQ(run.units, keep) << shown;
        EXPECT_EQ(out.substr(0, run.bytes), unicode::Utf8FromUtf16(src.substr(0, keep))) << shown;

        // Dropping CRs, the run may end early, but only at a CR; up to there,
        // each CR goes exactly when an LF follows it.
        run = unicode::NarrowAsciiRun<true>(src.data(), n, out.data());
        ASSERT_LE(run.units, keep) << shown;
        EXPECT_TRUE(run.units == keep || src[run.units] == u'\r') << shown;
        std::string expected;
        // The expected bytes are rebuilt from the units consumed, dropping each CR that an LF
        // directly follows.
        for (std::size_t k = 0; k < run.units; ++k)
            if (!(src[k] == u'\r' && k + 1 < n && src[k + 1] == u'\n'))
                expected += char(src[k]);
        EXPECT_EQ(out.substr(0, run.bytes), expected) << shown;
    }
}

} // namespace
