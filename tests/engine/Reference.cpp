#include "Reference.h"

#include "CaseFold.h"

#include <algorithm>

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

} // namespace

std::u16string CleanseText(std::u16string_view input, const CleanseOptions &options)
{
    return reference::CleanseTextWithin(input, options, ReplacementLimit(input.size()));
}

std::u16string CleanseTextWithin(std::u16string_view input, const CleanseOptions &options,
                                 std::size_t maxLength)
{
    Text text(input);
    if (options.RemoveEnabled && !options.RemoveCharacter.empty())
        text = ReplaceAll(text, options.RemoveCharacter, u"", options.CaseSensitive);
    if (options.RemoveDoubleSpaces)
        text = RepeatedWhileFound(text, u"  ", u" ");
    text = TrimLineEdges(text);
    if (options.ReplaceEnabled)
        text = Replacement(text, options.ReplaceCharacter, options.WithCharacter,
                           options.CaseSensitive, maxLength);
    if (options.Reflow)
        text = ReflowText(text);
    text = ReplaceAll(text, u" \r\n", kCrLf);
    text = ReplaceAll(text, u"\r\n ", kCrLf);
    return text;
}

std::u16string ReflowText(std::u16string_view input)
{
    Text text(input);
    for (const Token &t : kTokens)
        text = ReplaceAll(text, Text(1, t.punctuation) + u"\r\n\r\n", t.token);
    text = JoinWrappedLines(text);
    // Restored in this order: question mark, apostrophe, double quote,
    // exclamation mark, and the period last.
    for (int k : {1, 2, 3, 4, 0})
        text = ReplaceAll(text, kTokens[k].token, Text(1, kTokens[k].punctuation) + u"\r\n\r\n");
    return text;
}

std::u16string JoinWrappedLines(std::u16string_view input)
{
    Text t(input);
    // Positions count from 1 here, as the scan is described.
    auto at = [&t](std::size_t position) { return t[position - 1]; };
    const std::size_t start = t.size();
    for (std::size_t p = start; p >= 1; --p) {
        if (at(p) != CR || p == 1)
            continue;
        if (IsSentenceEnd(at(p - 1)))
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
