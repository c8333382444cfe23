// Deterministic e-mail text for the benchmarks and for tidewell_mailgen: a reply chain with
// quoted replies ("> " and "> > "), paragraphs hard-wrapped at 72 columns, CR LF line breaks,
// greetings, attribution lines, signatures, blank lines, double spaces after some sentence ends
// and trailing spaces on some lines. Mostly ASCII, with a few accented words.
//
// Sizes are counted in bytes of the text's UTF-8 form, so a "10 MB" text is the size of the
// file a user would pipe through `tidewell cleanse`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mailtext
{

// splitmix64: tiny, fast and the same on every platform, so every run sees the same text.
class Rng
{
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Adds a fixed step to the state and then scrambles it with two xor-shift-and-multiply rounds
    // and a final xor-shift. The output depends only on the seed and on how many calls came
    // before.
    std::uint64_t next()
    {
        // The state is unsigned, so the sum wraps modulo 2^64 and never overflows.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    // below(100) gives 0..99, so this is true with chance p in 100: percent(0) is never true and
    // percent(100) is always true.
    bool percent(unsigned p) { return below(100) < p; }

  private:
    // The only state: two generators built from the same seed give the same sequence.
    std::uint64_t state_;
};

// Gives the UTF-8 length of one unit, for example 'é' (0xE9) gives 2. generate() uses it to trim
// its text back to the target size.
inline std::size_t utf8Size(char16_t c)
{
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return 3; // the generator never emits surrogates
}

// A high surrogate followed by a low one is one code point above U+FFFF and takes 4 bytes. A lone
// surrogate falls through to the per-unit count of 3, the same as the U+FFFD that toUtf8() writes
// for it.
inline std::size_t utf8Size(std::u16string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            n += 4;
            ++i;
        } else {
            n += utf8Size(c);
        }
    }
    return n;
}

// UTF-8 of well-formed UTF-16; a lone surrogate becomes U+FFFD.
inline std::string toUtf8(std::u16string_view text)
{
    std::string out;
    // Allows one byte per unit plus a sixteenth for multi-byte letters. This is only a starting
    // capacity, and the string grows if the text needs more.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is then
            // written as four bytes.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // The lead byte marks the length and each continuation byte carries six bits. For example,
        // 0xE9 becomes 0xC3 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace detail
{

// "the" and "for" appear twice, so they are drawn twice as often. The declared size must match the
// entries, because a shorter list would leave empty views and sentence() reads word[0].
inline constexpr std::array<std::u16string_view, 96> kWords = {
    u"the",      u"meeting", u"report",  u"i",        u"think",      u"we",      u"should",
    u"move",     u"it",      u"to",      u"Thursday", u"because",    u"mr.",     u"Jones",
    u"is",       u"away",    u"until",   u"then",     u"and",        u"the",     u"budget",
    u"figures",  u"are",     u"not",     u"ready",    u"yet",        u"please",  u"send",
    u"me",       u"your",    u"notes",   u"before",   u"lunch",      u"so",      u"that",
    u"can",      u"merge",   u"them",    u"into",     u"draft",      u"I'm",     u"don't",
    u"e-mail",   u"café",    u"résumé",  u"a",        u"of",         u"in",      u"on",
    u"for",      u"with",    u"project", u"schedule", u"customer",   u"asked",   u"about",
    u"delivery", u"date",    u"invoice", u"number",   u"attached",   u"version", u"review",
    u"comments", u"agree",   u"mostly",  u"but",      u"section",    u"three",   u"needs",
    u"work",     u"mrs.",    u"Smith",   u"will",     u"call",       u"you",     u"tomorrow",
    u"morning",  u"let",     u"know",    u"if",       u"anything",   u"changes", u"thanks",
    u"again",    u"for",     u"quick",   u"reply",    u"\"really\"", u"team's",  u"office",
    u"closed",   u"Friday",  u"Monday",  u"London",   u"*urgent*",
};

// The part before the first space serves as the greeting's first name, and the whole entry is used
// in signatures and attributions.
inline constexpr std::array<std::u16string_view, 8> kNames = {
    u"Anna Berg", u"Bob Smith", u"Chloé Martin", u"David Osei",
    u"Eva Novak", u"Frank Li",  u"Grace Kim",    u"Hugo Alves",
};

inline constexpr std::array<std::u16string_view, 7> kDays = {u"Mon", u"Tue", u"Wed", u"Thu",
                                                             u"Fri", u"Sat", u"Sun"};

// Builds the digits most significant first by inserting each one at the front. The do-while makes
// 0 come out as "0".
inline void appendNumber(std::u16string &out, std::size_t n)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    out += digits;
}

// Builds one message after another into `out`.
class Writer
{
  public:
    // Keeps a reference to `out`, so that string must outlive the writer.
    Writer(std::u16string &out, std::uint64_t seed) : out_(out), rng_(seed) {}

    // The greeting, one to three paragraphs and the sender's signature come first, then a depth-1
    // quote and, six times in ten, a depth-2 one. Every step draws from the shared generator, so
    // reordering these calls changes all the text that follows.
    void message()
    {
        const std::size_t from = rng_.below(kNames.size());
        line(0, std::u16string(rng_.percent(50) ? u"Hi " : u"Hello ") +
                    std::u16string(firstName(rng_.below(kNames.size()))) + u",");
        blank(0);
        for (std::size_t p = 1 + rng_.below(3); p > 0; --p)
            paragraph(0);
        signature(from);
        blank(0);
        attribution(1);
        for (std::size_t p = 1 + rng_.below(3); p > 0; --p)
            paragraph(1);
        if (rng_.percent(60)) {
            attribution(2);
            for (std::size_t p = 1 + rng_.below(3); p > 0; --p)
                paragraph(2);
        }
        blank(0);
    }

  private:
    static std::u16string_view firstName(std::size_t i)
    {
        const std::u16string_view name = kNames[i];
        return name.substr(0, name.find(u' '));
    }

    // One "> " per level: depth 0 gives nothing and depth 2 gives "> > ".
    static std::u16string prefix(int depth)
    {
        std::u16string p;
        for (int i = 0; i < depth; ++i)
            p += u"> ";
        return p;
    }

    void line(int depth, std::u16string_view body)
    {
        out_ += prefix(depth);
        out_ += body;
        out_ += u"\r\n";
    }

    void blank(int depth)
    {
        // Quoted blank lines keep their markers: ">" or "> >".
        std::u16string p = prefix(depth);
        if (!p.empty())
            p.pop_back();
        out_ += p;
        out_ += u"\r\n";
    }

    // An attribution for depth d is written at depth d-1, so the quoted paragraphs it introduces
    // sit one level deeper. Hours 10..21 and minutes 10..59 always have two digits, so no padding
    // is needed.
    void attribution(int depth)
    {
        std::u16string a = u"On ";
        a += kDays[rng_.below(kDays.size())];
        a += u", ";
        appendNumber(a, 1 + rng_.below(28));
        a += u" Jun 2024 at ";
        appendNumber(a, 10 + rng_.below(12));
        a += u":";
        appendNumber(a, 10 + rng_.below(50));
        a += u", ";
        a += kNames[rng_.below(kNames.size())];
        a += u" <someone@example.com> wrote:";
        line(depth - 1, a);
        blank(depth - 1);
    }

    // The separator is "-- " with its trailing space. The phone number ends in a three-digit
    // number from 100 to 999.
    void signature(std::size_t who)
    {
        out_ += u"-- \r\n";
        out_ += kNames[who];
        out_ += u"\r\nMorvane Trading Ltd.\r\nTel. +44 20 7946 0";
        appendNumber(out_, 100 + rng_.below(900));
        out_ += u"\r\n";
    }

    // Builds 5 to 18 words, with a comma after a non-final word six times in a hundred. The
    // sentence ends with '.' in 16 cases of 20, '?' in 2 and '!' in 2.
    std::u16string sentence()
    {
        std::u16string s;
        const std::size_t words = 5 + rng_.below(14);
        for (std::size_t w = 0; w < words; ++w) {
            std::u16string word(kWords[rng_.below(kWords.size())]);
            // Only an ASCII lower-case first letter is raised, so a first word like "\"really\""
            // keeps its quote mark.
            if (w == 0 && word[0] >= u'a' && word[0] <= u'z')
                word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
            if (w != 0)
                s += u' ';
            s += word;
            if (w + 1 < words && rng_.percent(6))
                s += u',';
        }
        const std::size_t end = rng_.below(20);
        s += end < 16 ? u'.' : end < 18 ? u'?' : u'!';
        return s;
    }

    // A paragraph wrapped greedily at 72 columns, quote prefix included.
    void paragraph(int depth)
    {
        const std::u16string pre = prefix(depth);
        // The prefix counts against the 72 columns: depth 2 leaves 68.
        const std::size_t width = 72 - pre.size();
        std::u16string current;
        const std::size_t sentences = 1 + rng_.below(5);
        for (std::size_t i = 0; i < sentences; ++i) {
            const std::u16string s = sentence();
            std::size_t pos = 0;
            while (pos < s.size()) {
                // A sentence has single spaces only, so splitting at each space yields every word.
                std::size_t next = s.find(u' ', pos);
                if (next == std::u16string::npos)
                    next = s.size();
                const std::u16string_view word(s.data() + pos, next - pos);
                std::size_t gap = current.empty() ? 0 : 1;
                // Two spaces after some sentence ends, as typists still do.
                if (pos == 0 && !current.empty() && rng_.percent(30))
                    gap = 2;
                // A word is only moved to a new line when the current line already holds
                // something. A single word wider than the width therefore still gets a line of its
                // own.
                if (!current.empty() && current.size() + gap + word.size() > width) {
                    // Some mail programs leave the space at the end of a wrapped line.
                    if (rng_.percent(15))
                        current += u' ';
                    line(depth, current);
                    current.clear();
                    gap = 0;
                }
                current.append(gap, u' ');
                current += word;
                // At the last word, `next` equals s.size(), so pos goes one past the end and the
                // loop stops.
                pos = next + 1;
            }
        }
        if (!current.empty())
            line(depth, current);
        // A blank line, keeping its markers, closes every paragraph.
        blank(depth);
    }

    std::u16string &out_;
    Rng rng_;
};

} // namespace detail

// E-mail text of exactly `utf8Bytes` bytes in UTF-8 (the last message is cut off there).
inline std::u16string generate(std::size_t utf8Bytes, std::uint64_t seed = 20240604)
{
    std::u16string out;
    // Each unit takes at least one UTF-8 byte, so the units never outnumber the bytes. The extra
    // room covers the last message running past the target.
    out.reserve(utf8Bytes + 4096);
    detail::Writer writer(out, seed);
    std::size_t bytes = 0;
    std::size_t measured = 0;
    // Whole messages are added until the target is reached. Measuring only the newly written tail
    // keeps the counting linear in the size of the text.
    while (bytes < utf8Bytes) {
        writer.message();
        bytes += utf8Size(std::u16string_view(out).substr(measured));
        measured = out.size();
    }
    // Removes units from the end until the size fits. Example: with a target of 100 and a text of
    // 101 bytes ending in 'é', popping it leaves 99, and the space appended below brings the size
    // back to 100.
    while (bytes > utf8Bytes) {
        bytes -= utf8Size(out.back());
        out.pop_back();
    }
    // Cutting through a two-byte letter can leave one byte short.
    out.append(utf8Bytes - bytes, u' ');
    return out;
}

} // namespace mailtext
