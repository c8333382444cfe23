// Differential fuzzer: every engine function against the literal reference implementation in
// tests/engine, and TextFilter, fed the text in pieces, against the whole text. Any difference
// prints the case as C++ literals, ready to paste into a test table, and traps.
//
// Input layout (missing bytes read as 0):
//   byte 0      flags: bit 0 RemoveEnabled, 1 RemoveDoubleSpaces, 2 ReplaceEnabled, 3 Reflow,
//               4 CaseSensitive, bits 5-6 text style (see Style)
//   byte 1      blank lines for FormatParagraphs, taken modulo 11
//   byte 2      indent for FormatParagraphs, taken modulo 11
//   byte 3      an extra CaseMode value (signed), besides the four real modes
//   byte 4      TextFilter's piece size (and FormatParagraphs'): 1 + the byte modulo 64
//   byte 5      the size of the parts TextFilter is given: 1 + the byte modulo 32
//   byte 6      the mail options: bit 0 QuoteMarkersOnly, 1 KeepBlankLines, 2 KeepShortLines;
//               bit 3 set: TextFilter gets no survey (and holds the text whole)
//   then three short texts: RemoveCharacter, ReplaceCharacter, WithCharacter, each a length
//   byte (modulo kMaxOptionSymbols + 1) and that many symbols
//   the rest    the text, cut at kMaxTextUnits units so the slow reference keeps up
#include "Reference.h"
#include "engine/Engine.h"
#include "engine/Explain.h"
#include "engine/Pieces.h"
#include "engine/TextFilter.h"

#include <unicode/uchar.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace
{

using namespace std::string_view_literals;

constexpr std::size_t kMaxTextUnits = 2000;
constexpr std::size_t kMaxOptionSymbols = 8;
// A replacement that recreates what it replaces grows the text on every pass, exponentially
// for case-blind "a" -> "AA"; CleanseTextWithin fails with TextTooLong past this length, on
// both sides, so growth is checked without running out of memory.
constexpr std::size_t kMaxCleansedUnits = 4 * kMaxTextUnits;
// The replacement stage may make 1001 passes, and the reference rescans the whole text for
// each, so CleanseText gets a shorter text, or no replacement at all, when the stage would cost
// more than this many unit comparisons.
constexpr std::size_t kReplacementBudget = 200'000;
// A case-blind comparison in the reference folds both sides; count it as this many exact ones.
constexpr std::size_t kCaseBlindCost = 8;

enum class Style {
    Alphabet, // one byte picks an entry of kAlphabet (two of the four style values)
    Latin1,   // one byte is one unit, so dictionary words and plain ASCII mutate well
    Utf16,    // two bytes (little-endian) are one unit: anything at all, lone surrogates too
};

// The pieces the engine treats specially, and the case-mapping traps around them.
constexpr std::u16string_view kAlphabet[] = {
    u">",     u" ",     u"  ",       u"\r\n",       u"\r",         u"\n",     u".",      u"?",
    u":",     u"!",     u"*",        u"'",          u"\"",         u",",      u"#~2~#",  u"#~4~#",
    u"#~5~#", u"#~6~#", u"#~7~#",    u"#~3~#",      u"#~",         u"~#",     u"#",      u"~",
    u"2",     u"CRLF",  u"crlf",     u"CR",         u"LF",         u"a",      u"A",      u"b",
    u"e",     u"x",     u"Z",        u"i",          u" i ",        u" i'",    u"mr.",    u" mr.",
    u" mrs.", u" MRS.", u"I",        u"\t",         u"\v",         u"\f",     u"\0"sv,   u"é",
    u"É",     u"ß",     u"\u1E9E",   u"\u01C5",     u"\u017F",     u"\u212A", u"\u0130", u"\u0131",
    u"σ",     u"Σ",     u"ς",        u"\U00010400", u"\U00010428", u"\xD801", u"\xDC00", u"\u00A0",
    u"-",     u"> > ",  u"\r\n\r\n", u".\r\n\r\n",  u"?\r\n",      u"\r\n>",  u"\r\n ",  u"word",
    u"| ",    u"|",     u"Ann> ",    u"   ",        u"{",          u";",      u"-----",  u">=",
};

class Reader
{
  public:
    Reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // Appends one symbol of the given style to `out`.
    void symbol(Style style, std::u16string &out)
    {
        switch (style) {
        case Style::Alphabet:
            out += kAlphabet[byte() % std::size(kAlphabet)];
            break;
        case Style::Latin1:
            out += static_cast<char16_t>(byte());
            break;
        case Style::Utf16: {
            const unsigned lo = byte();
            const unsigned hi = byte();
            out += static_cast<char16_t>(lo | (hi << 8));
            break;
        }
        }
    }

    std::u16string shortText(Style style)
    {
        std::u16string s;
        for (std::size_t n = byte() % (kMaxOptionSymbols + 1); n > 0; --n)
            symbol(style, s);
        return s;
    }

  private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The text as a C++ literal: printable ASCII as it is, the rest escaped. Surrogates cannot be
// written as \u escapes, so they close the literal and continue in the next one.
std::string literal(std::u16string_view s)
{
    std::string out = "u\"";
    char buf[16];
    for (char16_t c : s) {
        if (c == u'\\' || c == u'"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            std::snprintf(buf, sizeof buf, "\\x%04X\" u\"", static_cast<unsigned>(c));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    out += '"';
    return out;
}

struct Case {
    CleanseOptions options;
    int blankLines = 0;
    int indent = 0;
    CaseMode extraMode = CaseMode::Proper;
    std::size_t pieceUnits = 1;
    std::size_t partUnits = 1;
    bool survey = true;
    std::u16string text;
    // The text for CleanseText: `text`, cut down when the replacement stage would be too slow.
    std::u16string cleanseText;
};

// What CleanseTextWithin gave: the text, or nothing for the TextTooLong failure.
std::optional<std::u16string>
cleanseOutcome(std::u16string (*cleanse)(std::u16string_view, const CleanseOptions &, std::size_t),
               const Case &c)
{
    try {
        return cleanse(c.cleanseText, c.options, kMaxCleansedUnits);
    } catch (const TextTooLong &) {
        return std::nullopt;
    }
}

void report(const Case &c, const std::string &function, const std::string &expected,
            const std::string &actual)
{
    const CleanseOptions &o = c.options;
    std::fprintf(stderr,
                 "\n==== engine and reference differ in %s\n"
                 "text:     %s\n"
                 "cleanse:  %s\n"
                 "options:  RemoveEnabled=%d RemoveCharacter=%s RemoveDoubleSpaces=%d\n"
                 "          ReplaceEnabled=%d ReplaceCharacter=%s WithCharacter=%s\n"
                 "          Reflow=%d CaseSensitive=%d\n"
                 "          QuoteMarkersOnly=%d KeepBlankLines=%d KeepShortLines=%d\n"
                 "numbers:  blankLines=%d indent=%d extra CaseMode=%d\n"
                 "reference: %s\n"
                 "engine:    %s\n",
                 function.c_str(), literal(c.text).c_str(), literal(c.cleanseText).c_str(),
                 o.RemoveEnabled, literal(o.RemoveCharacter).c_str(), o.RemoveDoubleSpaces,
                 o.ReplaceEnabled, literal(o.ReplaceCharacter).c_str(),
                 literal(o.WithCharacter).c_str(), o.Reflow, o.CaseSensitive, o.QuoteMarkersOnly,
                 o.KeepBlankLines, o.KeepShortLines, c.blankLines, c.indent,
                 static_cast<int>(c.extraMode), expected.c_str(), actual.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

void check(const Case &c, const std::string &function, std::u16string_view expected,
           std::u16string_view actual)
{
    if (expected != actual)
        report(c, function, literal(expected), literal(actual));
}

std::u16string withLineBreaks(std::u16string_view s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s.substr(i, 4) == u"CRLF") {
            out += u"\r\n";
            i += 4;
        } else {
            out += s[i++];
        }
    }
    return out;
}

std::u16string foldUnits(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t &c : out)
        c = static_cast<char16_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    return out;
}

// About how many unit comparisons the reference spends in the replacement stage on `text` (the
// text as stage 8 receives it): the text's length summed over the passes, found by running the
// passes the quick way. Folding unit by unit is close enough for a budget. Stops counting once
// past the budget.
std::size_t replacementWork(std::u16string text, const CleanseOptions &o)
{
    const std::u16string sought = withLineBreaks(o.ReplaceCharacter);
    const std::u16string with = withLineBreaks(o.WithCharacter);
    if (sought.empty())
        return 0;
    const auto key = [&o](std::u16string_view t) {
        return o.CaseSensitive ? std::u16string(t) : foldUnits(t);
    };
    const std::size_t cost = (o.CaseSensitive ? 1 : kCaseBlindCost) * sought.size();
    const std::u16string soughtKey = key(sought);
    std::size_t work = 0;
    for (int pass = 0; pass < 1001; ++pass) {
        const std::u16string textKey = key(text);
        std::size_t at = textKey.find(soughtKey);
        if (at == std::u16string::npos)
            break;
        // The search before the pass and the pass itself.
        work += 2 * text.size() * cost;
        if (work > kReplacementBudget)
            return work;
        std::u16string next;
        std::size_t from = 0;
        for (; at != std::u16string::npos; at = textKey.find(soughtKey, from)) {
            next.append(text, from, at - from);
            next += with;
            from = at + sought.size();
        }
        next.append(text, from);
        if (next.size() > kMaxCleansedUnits) // the stage fails here
            break;
        if (with.find(sought) != std::u16string::npos)
            break;
        if (next == text) // the remaining passes change nothing and cost the same
            return work + 2 * text.size() * cost * static_cast<std::size_t>(1000 - pass);
        text = std::move(next);
    }
    return work;
}

// Cuts the CleanseText input down until its replacement stage fits the budget; drops the stage
// when even a short text does not.
void boundReplacement(Case &c)
{
    c.cleanseText = c.text;
    if (!c.options.ReplaceEnabled)
        return;
    // Stages 1 to 7 alone, which the engine gives with replacement and reflow off (stage 10
    // finds nothing after them).
    CleanseOptions before = c.options;
    before.ReplaceEnabled = false;
    before.Reflow = false;
    while (replacementWork(CleanseText(c.cleanseText, before), c.options) > kReplacementBudget) {
        if (c.cleanseText.size() <= 8) {
            c.options.ReplaceEnabled = false;
            return;
        }
        c.cleanseText.resize(c.cleanseText.size() / 2);
    }
}

Case decode(const std::uint8_t *data, std::size_t size)
{
    Reader in(data, size);
    Case c;
    const std::uint8_t flags = in.byte();
    c.options.RemoveEnabled = flags & 0x01;
    c.options.RemoveDoubleSpaces = flags & 0x02;
    c.options.ReplaceEnabled = flags & 0x04;
    c.options.Reflow = flags & 0x08;
    c.options.CaseSensitive = flags & 0x10;
    const unsigned styleBits = (flags >> 5) & 0x03;
    const Style style = styleBits == 2   ? Style::Latin1
                        : styleBits == 3 ? Style::Utf16
                                         : Style::Alphabet;
    c.blankLines = in.byte() % 11;
    c.indent = in.byte() % 11;
    c.extraMode = static_cast<CaseMode>(static_cast<std::int8_t>(in.byte()));
    c.pieceUnits = 1 + in.byte() % 64;
    c.partUnits = 1 + in.byte() % 32;
    const std::uint8_t mail = in.byte();
    c.options.QuoteMarkersOnly = mail & 0x01;
    c.options.KeepBlankLines = mail & 0x02;
    c.options.KeepShortLines = mail & 0x04;
    c.survey = !(mail & 0x08);
    c.options.RemoveCharacter = in.shortText(style);
    c.options.ReplaceCharacter = in.shortText(style);
    c.options.WithCharacter = in.shortText(style);
    while (!in.empty() && c.text.size() < kMaxTextUnits)
        in.symbol(style, c.text);
    boundReplacement(c);
    return c;
}

// TextFilter on the text pushed in parts, against FilterWhole.
void checkStreamed(const Case &c, const FilterSpec &spec, const std::string &name)
{
    std::u16string streamed;
    TextFilter filter(
        spec, [&streamed](std::u16string_view units) { streamed += units; }, c.pieceUnits);
    const std::u16string_view t = c.text;
    if (filter.NeedsSurvey() && c.survey)
        for (std::size_t at = 0; at < t.size(); at += c.partUnits)
            filter.Survey(t.substr(at, c.partUnits));
    for (std::size_t at = 0; at < t.size(); at += c.partUnits)
        filter.Push(t.substr(at, c.partUnits));
    filter.Finish();
    check(c, name + " streamed in pieces of " + std::to_string(c.pieceUnits), FilterWhole(t, spec),
          streamed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Case c = decode(data, size);
    const std::u16string_view t = c.text;

    const auto expected = cleanseOutcome(reference::CleanseTextWithin, c);
    const auto actual = cleanseOutcome(CleanseTextWithin, c);
    const auto show = [](const std::optional<std::u16string> &o) {
        return o ? literal(*o) : std::string("fails with TextTooLong");
    };
    if (expected != actual)
        report(c, "CleanseTextWithin", show(expected), show(actual));
    check(c, "ReflowText", reference::ReflowText(t), ReflowText(t));
    check(c, "JoinWrappedLines", reference::JoinWrappedLines(t), JoinWrappedLines(t));
    check(c, "ChangeCase", reference::ChangeCase(t), ChangeCase(t));
    for (CaseMode mode : {CaseMode::Proper, CaseMode::ProperAllWords, CaseMode::Lower,
                          CaseMode::Upper, c.extraMode})
        check(c, "ConvertCase mode " + std::to_string(static_cast<int>(mode)),
              reference::ConvertCase(t, mode), ConvertCase(t, mode));
    const std::u16string paragraphs = reference::FormatParagraphs(t, c.blankLines, c.indent);
    check(c, "FormatParagraphs", paragraphs, FormatParagraphs(t, c.blankLines, c.indent));
    // A long text goes in pieces: here in TextFilter's piece size.
    check(c, "FormatParagraphs in pieces of " + std::to_string(c.pieceUnits), paragraphs,
          engine::FormatParagraphsInPieces(t, c.blankLines, c.indent, c.pieceUnits));

    // A replacement is never streamed: the filter holds the text and runs CleanseText on it.
    FilterSpec spec;
    spec.cleanse = c.options;
    spec.cleanse.ReplaceEnabled = false;
    checkStreamed(c, spec, "Cleanse");
    // Explained: the plain result once the tags are out, and the same tags streamed.
    spec.explain = true;
    // (A text may hold such tags of its own: they go from both sides.)
    FilterSpec plain = spec;
    plain.explain = false;
    check(c, "Cleanse explained, without its tags", engine::WithoutTags(FilterWhole(t, plain)),
          engine::WithoutTags(FilterWhole(t, spec)));
    checkStreamed(c, spec, "Cleanse explained");
    spec.explain = false;
    spec.command = FilterCommand::Paragraphs;
    spec.blankLines = c.blankLines;
    spec.indent = c.indent;
    checkStreamed(c, spec, "Paragraphs");
    spec.command = FilterCommand::Case;
    for (CaseMode mode :
         {CaseMode::Proper, CaseMode::ProperAllWords, CaseMode::Lower, CaseMode::Upper}) {
        spec.caseMode = mode;
        checkStreamed(c, spec, "Case " + std::to_string(static_cast<int>(mode)));
    }
    return 0;
}
