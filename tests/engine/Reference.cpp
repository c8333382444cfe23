#include "Reference.h"

#include "CaseFold.h"

#include <algorithm>
#include <vector>

namespace reference
{
namespace
{

using Text = std::u16string;

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;
const Text kCrLf = u"\r\n";

bool MatchesAt(const Text &text, std::size_t i, const Text &sought, bool caseSensitive)
{
    if (sought.size() > text.size() || i > text.size() - sought.size())
        return false;
    const std::u16string_view window = std::u16string_view(text).substr(i, sought.size());
    return caseSensitive ? window == sought : casefold::CaseBlindEqual(window, sought);
}

// 1-based position of the first occurrence, or 0.
std::size_t Find(const Text &text, const Text &sought, bool caseSensitive)
{
    if (sought.empty())
        return 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (MatchesAt(text, i, sought, caseSensitive))
            return i + 1;
    return 0;
}

// One pass from the left over non-overlapping occurrences.
Text ReplaceAll(const Text &text, const Text &sought, const Text &replacement,
                bool caseSensitive = true)
{
    if (sought.empty())
        return text;
    Text out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (MatchesAt(text, i, sought, caseSensitive)) {
            out += replacement;
            i += sought.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

Text ReplaceFirst(const Text &text, const Text &sought, const Text &replacement)
{
    const std::size_t pos = Find(text, sought, true);
    if (pos == 0)
        return text;
    return text.substr(0, pos - 1) + replacement + text.substr(pos - 1 + sought.size());
}

bool StartsWith(const Text &text, const Text &head)
{
    return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const Text &text, const Text &tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

Text RepeatedWhileFound(Text text, const Text &sought, const Text &replacement)
{
    while (Find(text, sought, true) != 0)
        text = ReplaceFirst(text, sought, replacement);
    return text;
}

Text DropTrailing(Text text, const Text &tail)
{
    while (EndsWith(text, tail))
        text = text.substr(0, text.size() - tail.size());
    return text;
}

// Cleanse stages 3 to 7, shared with paragraph formatting.
Text TrimLineEdges(Text text)
{
    while (StartsWith(text, kCrLf))
        text = text.substr(2);
    while (StartsWith(text, u" "))
        text = text.substr(1);
    text = RepeatedWhileFound(text, u" \r\n", kCrLf);
    text = RepeatedWhileFound(text, u"\r\n ", kCrLf);
    text = DropTrailing(text, kCrLf);
    text = DropTrailing(text, u" ");
    text = DropTrailing(text, kCrLf);
    text = DropTrailing(text, u" ");
    return text;
}

// How many occurrences a replace-all pass takes.
std::size_t CountAll(const Text &text, const Text &sought, bool caseSensitive)
{
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (MatchesAt(text, i, sought, caseSensitive)) {
            ++count;
            i += sought.size();
        } else {
            ++i;
        }
    }
    return count;
}

Text Replacement(Text text, const Text &sought, const Text &with, bool caseSensitive,
                 std::size_t maxLength)
{
    const Text soughtText = ReplaceAll(sought, u"CRLF", kCrLf);
    const Text withText = ReplaceAll(with, u"CRLF", kCrLf);
    if (soughtText.empty())
        return text;
    int passes = 0;
    for (;;) {
        if (Find(text, soughtText, caseSensitive) == 0)
            break;
        if (withText.size() > soughtText.size()) {
            const std::size_t length = text.size() + CountAll(text, soughtText, caseSensitive) *
                                                         (withText.size() - soughtText.size());
            if (length > maxLength)
                throw TextTooLong();
        }
        text = ReplaceAll(text, soughtText, withText, caseSensitive);
        if (Find(withText, soughtText, true) != 0)
            break;
        ++passes;
        if (passes == 1001)
            break;
    }
    return text;
}

bool IsSentenceEnd(char16_t c)
{
    return c == u'.' || c == u'?' || c == u':' || c == u'!' || c == u'*' || c == u'\'' || c == u'"';
}

struct Token {
    char16_t punctuation;
    const char16_t *token;
};
// In the order in which paragraph ends are protected.
const Token kTokens[] = {
    {u'.', u"#~2~#"}, {u'?', u"#~4~#"}, {u'\'', u"#~5~#"}, {u'"', u"#~6~#"}, {u'!', u"#~7~#"}};

// Removal with Quote Markers Only: at the start of each line, the markers in
// its opening run of spaces and markers go; the spaces stay.
Text RemoveQuoteMarkers(const Text &text, const Text &marker, bool caseSensitive)
{
    Text out;
    bool lineStart = true;
    std::size_t i = 0;
    while (i < text.size()) {
        if (lineStart) {
            lineStart = false;
            for (;;) {
                if (MatchesAt(text, i, marker, caseSensitive)) {
                    i += marker.size();
                } else if (i < text.size() && text[i] == u' ') {
                    out += u' ';
                    ++i;
                } else {
                    break;
                }
            }
            continue;
        }
        if (text[i] == CR && i + 1 < text.size() && text[i + 1] == LF) {
            out += kCrLf;
            i += 2;
            lineStart = true;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

// The lines between line breaks (CR LF), from the first to the last.
std::vector<Text> Lines(const Text &text)
{
    std::vector<Text> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CR && i + 1 < text.size() && text[i + 1] == LF) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Up to the line's first space.
Text FirstWord(const Text &line)
{
    return line.substr(0, line.find(u' '));
}

bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A line that begins a line of its own: a list item, a table or a rule, or a
// tag such as "Signed-off-by:".
bool BeginsItem(const Text &line)
{
    const Text word = FirstWord(line);
    if (word.empty())
        return false;
    for (const char16_t *bullet : {u"-", u"+", u"*", u"\u2022"})
        if (word == bullet)
            return true;
    if (word[0] == u'|' || word[0] == u'=')
        return true;
    const std::size_t n = word.size();
    bool digits = true;
    for (std::size_t i = 0; i + 1 < n; ++i)
        digits = digits && IsAsciiDigit(word[i]);
    if (n >= 2 && n <= 4 && digits && (word.back() == u'.' || word.back() == u')'))
        return true;
    if (n == 2 && word[0] >= u'a' && word[0] <= u'z' && word[1] == u')')
        return true;
    if (n < 2 || word[0] < u'A' || word[0] > u'Z' || word.back() != u':')
        return false;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const char16_t c = word[i];
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsAsciiDigit(c) || c == u'-'))
            return false;
    }
    return true;
}

// The line break after lines[i], as Keep Short Lines sees it.
struct LineBreak {
    std::size_t at;     // its CR
    std::size_t length; // of the line before it
    std::size_t word;   // of the first word of the line after it
    bool blank;         // one of the two lines is empty
    bool open;          // only the width decides it
};

bool OpensBlock(const Text &line)
{
    return line == u"--" || StartsWith(line, u"diff ") || StartsWith(line, u"@@ ");
}

// Every line break, in order. A signature ("--") or a patch ("diff ", "@@ ")
// opens a block that runs to the next empty line; breaks inside stay, and so
// does the break before it.
std::vector<LineBreak> LineBreaks(const Text &text)
{
    const std::vector<Text> lines = Lines(text);
    std::vector<LineBreak> breaks;
    std::size_t at = 0;
    bool inBlock = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const Text &line = lines[i];
        const Text &next = lines[i + 1];
        at += line.size();
        const bool opens = OpensBlock(line);
        const bool lineInBlock = opens || (inBlock && !line.empty());
        const bool blank = line.empty() || next.empty();
        breaks.push_back({at, line.size(), FirstWord(next).size(), blank,
                          !blank && !lineInBlock && !OpensBlock(next) && !BeginsItem(next)});
        if (opens)
            inBlock = true;
        else if (line.empty())
            inBlock = false;
        at += 2;
    }
    return breaks;
}

constexpr std::size_t kNoWidth = std::size_t(-1);

// A width from 60 to 1000 explains an open break when the line before it fits
// in the width and the next first word would not have. The narrowest width
// that explains the most breaks, then the narrowest of the widths below it,
// one after the other, that each explain at least half as many; none when no
// break is explained at all, or when several are and no width explains two.
std::size_t WrapWidth(const Text &text)
{
    std::vector<LineBreak> open;
    for (const LineBreak &b : LineBreaks(text))
        if (b.open)
            open.push_back(b);
    std::vector<bool> explained(open.size(), false);
    std::vector<std::size_t> counts(1001, 0);
    std::size_t peak = 60;
    for (std::size_t w = 60; w <= 1000; ++w) {
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].length <= w && w < open[i].length + 1 + open[i].word) {
                ++counts[w];
                explained[i] = true;
            }
        }
        if (counts[w] > counts[peak])
            peak = w;
    }
    const auto explainedCount = std::count(explained.begin(), explained.end(), true);
    if (counts[peak] < 2 && explainedCount != 1)
        return kNoWidth;
    std::size_t width = peak;
    while (width > 60 && 2 * counts[width - 1] >= counts[peak])
        --width;
    return width;
}

// Which CRs of line breaks stay with Keep Blank Lines and Keep Short Lines.
std::vector<bool> StayingBreaks(const Text &text, const CleanseOptions &options, std::size_t width)
{
    std::vector<bool> stays(text.size(), false);
    for (const LineBreak &b : LineBreaks(text)) {
        if (options.KeepBlankLines && b.blank)
            stays[b.at] = true;
        const bool full =
            width != kNoWidth && b.length + 1 + b.word > width && 2 * b.length <= 3 * width;
        if (options.KeepShortLines && (!b.open || !full))
            stays[b.at] = true;
    }
    return stays;
}

Text ProperAllWords(std::u16string_view text)
{
    Text out;
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size();) {
        const casefold::CodePoint cp = casefold::CodePointAt(text, i);
        casefold::AppendCodePoint(out, wordStart ? casefold::Upper(cp.value)
                                                 : casefold::Lower(cp.value));
        const char32_t c = cp.value;
        wordStart = c == 32 || c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 0;
        i += cp.length;
    }
    return out;
}

Text MapEach(std::u16string_view text, char32_t (*map)(char32_t))
{
    Text out;
    for (std::size_t i = 0; i < text.size();) {
        const casefold::CodePoint cp = casefold::CodePointAt(text, i);
        casefold::AppendCodePoint(out, map(cp.value));
        i += cp.length;
    }
    return out;
}

Text ReflowKeeping(Text text, const std::vector<bool> &stays);
Text JoinKeeping(Text t, const std::vector<bool> &stays);

} // namespace

std::u16string CleanseText(std::u16string_view input, const CleanseOptions &options)
{
    return reference::CleanseTextWithin(input, options, ReplacementLimit(input.size()));
}

std::u16string CleanseTextWithin(std::u16string_view input, const CleanseOptions &options,
                                 std::size_t maxLength)
{
    Text text(input);
    if (options.RemoveEnabled && !options.RemoveCharacter.empty()) {
        if (options.QuoteMarkersOnly)
            text = RemoveQuoteMarkers(text, options.RemoveCharacter, options.CaseSensitive);
        else
            text = ReplaceAll(text, options.RemoveCharacter, u"", options.CaseSensitive);
    }
    if (options.RemoveDoubleSpaces)
        text = RepeatedWhileFound(text, u"  ", u" ");
    text = TrimLineEdges(text);
    const std::size_t width = options.Reflow && options.KeepShortLines ? WrapWidth(text) : kNoWidth;
    if (options.ReplaceEnabled)
        text = Replacement(text, options.ReplaceCharacter, options.WithCharacter,
                           options.CaseSensitive, maxLength);
    if (options.Reflow)
        text = ReflowKeeping(text, StayingBreaks(text, options, width));
    text = ReplaceAll(text, u" \r\n", kCrLf);
    text = ReplaceAll(text, u"\r\n ", kCrLf);
    return text;
}

std::u16string ReflowText(std::u16string_view input)
{
    return ReflowKeeping(Text(input), {});
}

std::u16string JoinWrappedLines(std::u16string_view input)
{
    return JoinKeeping(Text(input), {});
}

namespace
{

Text ReflowKeeping(Text text, const std::vector<bool> &stays)
{
    for (const Token &t : kTokens)
        text = ReplaceAll(text, Text(1, t.punctuation) + u"\r\n\r\n", t.token);
    text = JoinKeeping(text, stays);
    // Restored in this order: question mark, apostrophe, double quote,
    // exclamation mark, and the period last.
    for (int k : {1, 2, 3, 4, 0})
        text = ReplaceAll(text, kTokens[k].token, Text(1, kTokens[k].punctuation) + u"\r\n\r\n");
    return text;
}

// The scan, but that the CRs marked in stays (places in the text as given; a
// join never moves what comes before it) keep their line breaks.
Text JoinKeeping(Text t, const std::vector<bool> &stays)
{
    // Positions count from 1 here, as the scan is described.
    auto at = [&t](std::size_t position) { return t[position - 1]; };
    const std::size_t start = t.size();
    for (std::size_t p = start; p >= 1; --p) {
        if (at(p) != CR || p == 1)
            continue;
        if (IsSentenceEnd(at(p - 1)))
            continue;
        if (p - 1 < stays.size() && stays[p - 1])
            continue;
        if (p + 1 <= t.size() && at(p + 1) == LF) {
            if (p + 2 >= t.size())
                continue;
            if (at(p + 2) == u' ')
                t = t.substr(0, p - 1) + t.substr(p + 1);
            else if (at(p + 2) == u'>')
                continue;
            else
                t = t.substr(0, p - 1) + u" " + t.substr(p + 1);
        } else {
            if (p + 1 >= t.size())
                continue;
            const char16_t next = at(p + 1);
            if (next >= u'A' && next <= u'Z')
                continue;
            if (next == u' ')
                t = t.substr(0, p - 1) + t.substr(p);
            else
                t = t.substr(0, p - 1) + u" " + t.substr(p);
        }
    }
    return t;
}

} // namespace

std::u16string ChangeCase(std::u16string_view text)
{
    Text out;
    if (text.empty())
        return out;
    const casefold::CodePoint first = casefold::CodePointAt(text, 0);
    casefold::AppendCodePoint(out, casefold::Upper(first.value));
    bool capitalise = false;
    for (std::size_t i = first.length; i < text.size();) {
        const casefold::CodePoint cp = casefold::CodePointAt(text, i);
        const char32_t c = cp.value;
        if (c == u'.' || c == LF)
            capitalise = true;
        if (capitalise && c != u' ' && c != LF)
            casefold::AppendCodePoint(out, casefold::Upper(c));
        else
            casefold::AppendCodePoint(out, casefold::Lower(c));
        if (c != u'.' && c != LF && c != u' ')
            capitalise = false;
        i += cp.length;
    }
    out = ReplaceAll(out, u" i ", u" I ");
    out = ReplaceAll(out, u" i'", u" I'");
    out = ReplaceAll(out, u" mr.", u" Mr.");
    out = ReplaceAll(out, u" mrs.", u" Mrs.");
    return out;
}

std::u16string ConvertCase(std::u16string_view text, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Proper:
        return ChangeCase(text);
    case CaseMode::ProperAllWords:
        return ProperAllWords(text);
    case CaseMode::Lower:
        return MapEach(text, casefold::Lower);
    case CaseMode::Upper:
        return MapEach(text, casefold::Upper);
    }
    return Text(text);
}

std::u16string FormatParagraphs(std::u16string_view input, int blankLines, int indent)
{
    blankLines = std::clamp(blankLines, 0, 10);
    indent = std::clamp(indent, 0, 10);
    Text text = TrimLineEdges(Text(input));
    for (const Token &t : kTokens)
        text = ReplaceAll(text, Text(1, t.punctuation) + kCrLf, t.token);
    text = JoinWrappedLines(text);
    text = ReplaceAll(text, u" #~2~#", u"#~2~#");
    text = ReplaceAll(text, u"#~2~# ", u"#~2~#");
    Text lineBreaks;
    for (int i = 0; i < blankLines + 1; ++i)
        lineBreaks += kCrLf;
    const Text indentText(std::size_t(indent), u' ');
    if (indent != 0)
        text = indentText + text;
    for (const Token &t : kTokens)
        text = ReplaceAll(text, t.token, Text(1, t.punctuation) + lineBreaks + indentText);
    return text;
}

} // namespace reference
