// The cleansing pipeline, in ten stages:
//   1 removal of a text, 2 runs of spaces to one, 3 leading line breaks,
//   4 leading spaces, 5 spaces before line breaks, 6 spaces after line breaks,
//   7 trailing line breaks and spaces, 8 replacement, 9 reflow, 10 one space
//   on each side of every line break.
// Several stages are defined as loops that replace the first occurrence and
// search again from the start (tests/engine/Reference.cpp spells them out);
// each is done here as one pass that reaches the same end state.

#include "Engine.h"

#include "CaseFold.h"
#include "Pieces.h"
#include "TextScan.h"

#include <algorithm>
#include <optional>

namespace engine
{
namespace
{

// Stage 8 works on the text buffer[offset, end): a pass rebuilds the text only
// between its first and last replacement and, on one side, moves whichever of
// the rest is shorter, so passes that keep working near one end of a long text
// stay cheap.
struct ReplaceText {
    std::u16string buffer;
    std::size_t offset = 0;

    std::size_t size() const { return buffer.size() - offset; }
    char16_t *data() { return buffer.data() + offset; }
    std::u16string_view view() const { return std::u16string_view(buffer).substr(offset); }
};

// One pass: replaces the occurrences at starts (sorted, disjoint, of length m)
// and records where each replacement now stands. Returns whether the text
// changed.
bool ReplacePass(ReplaceText &text, const std::vector<std::size_t> &starts, std::size_t m,
                 std::u16string_view with, std::vector<std::size_t> &sites, std::size_t maxLength)
{
    const std::size_t r = with.size();
    const std::size_t n = text.size();
    const std::size_t k = starts.size();
    sites.resize(k);
    if (r == m) {
        char16_t *s = text.data();
        bool changed = false;
        for (std::size_t i = 0; i < k; ++i) {
            char16_t *at = s + starts[i];
            if (!changed && std::u16string_view(at, m) != with)
                changed = true;
            std::copy(with.begin(), with.end(), at);
            sites[i] = starts[i];
        }
        return changed;
    }
    if (r < m) {
        for (std::size_t i = 0; i < k; ++i)
            sites[i] = starts[i] - i * (m - r);
        char16_t *s = text.data();
        if (n - starts.front() <= starts.back() + m) {
            // Close up towards the front: the end of the text moves.
            std::size_t write = starts.front();
            std::size_t read = starts.front();
            for (std::size_t i = 0; i < k; ++i) {
                MoveUnits(s + write, s + read, starts[i] - read);
                write += starts[i] - read;
                std::copy(with.begin(), with.end(), s + write);
                write += r;
                read = starts[i] + m;
            }
            MoveUnits(s + write, s + read, n - read);
            text.buffer.resize(text.offset + write + n - read);
        } else {
            // Close up towards the end: the start of the text moves.
            std::size_t write = starts.back() + m;
            std::size_t read = write;
            for (std::size_t i = k; i-- > 0;) {
                const std::size_t between = read - (starts[i] + m);
                write -= between;
                MoveUnits(s + write, s + starts[i] + m, between);
                write -= r;
                std::copy(with.begin(), with.end(), s + write);
                read = starts[i];
            }
            write -= read;
            MoveUnits(s + write, s, read);
            text.offset += write;
        }
        return true;
    }
    if (k > (maxLength - std::min(n, maxLength)) / (r - m))
        throw TextTooLong();
    const std::size_t growth = k * (r - m);
    for (std::size_t i = 0; i < k; ++i)
        sites[i] = starts[i] + i * (r - m);
    const bool frontCheaper = starts.back() + m < (n - starts.front()) / 2;
    if (frontCheaper && text.offset < growth) {
        // Make room before the text, with some to spare for the next passes.
        const std::size_t room = 2 * growth + n / 4;
        std::u16string larger;
        larger.reserve(room + n);
        larger.append(room, u'\0');
        larger.append(text.view());
        text.buffer.swap(larger);
        text.offset = room;
    }
    if (frontCheaper) {
        // Grow towards the front: the start of the text moves.
        const char16_t *s = text.data();
        char16_t *start = text.data() - growth;
        std::size_t write = 0;
        std::size_t read = 0;
        for (std::size_t i = 0; i < k; ++i) {
            MoveUnits(start + write, s + read, starts[i] - read);
            write += starts[i] - read;
            std::copy(with.begin(), with.end(), start + write);
            write += r;
            read = starts[i] + m;
        }
        // What follows the last replacement is already in place.
        text.offset -= growth;
        return true;
    }
    // Grow towards the end: the end of the text moves.
    text.buffer.resize(text.buffer.size() + growth);
    char16_t *s = text.data();
    std::size_t write = n + growth;
    std::size_t read = n;
    for (std::size_t i = k; i-- > 0;) {
        const std::size_t tail = read - (starts[i] + m);
        write -= tail;
        MoveUnits(s + write, s + starts[i] + m, tail);
        write -= r;
        std::copy(with.begin(), with.end(), s + write);
        read = starts[i];
    }
    return true;
}

// Stage 8. Passes repeat while the sought text is found, up to 1001. A pass
// takes every occurrence it can, so the next pass can only find occurrences
// that overlap a replacement just made (anything else would have been taken
// already): it searches around those places only. A pass that changes
// nothing would be repeated identically, so the stage ends there.
void Replace(std::u16string &result, std::u16string_view replaceCharacter,
             std::u16string_view withCharacter, bool caseSensitive, std::size_t maxLength)
{
    const std::u16string sought = ReplaceAllExact(replaceCharacter, u"CRLF", u"\r\n");
    const std::u16string with = ReplaceAllExact(withCharacter, u"CRLF", u"\r\n");
    if (sought.empty())
        return;
    const std::size_t m = sought.size();
    const std::size_t r = with.size();
    const bool withHoldsSought = with.find(sought) != std::u16string::npos;
    const Matcher matcher(sought, caseSensitive);

    ReplaceText text;
    text.buffer.swap(result);
    std::vector<std::size_t> starts;
    std::vector<std::size_t> sites;
    std::size_t nextAllowed = 0;
    std::size_t scanned = 0;
    matcher.FindAll(text.view(), 0, npos, nextAllowed, scanned, starts);
    for (int passes = 1; !starts.empty(); ++passes) {
        const bool changed = ReplacePass(text, starts, m, with, sites, maxLength);
        if (withHoldsSought || passes == 1001 || !changed)
            break;
        starts.clear();
        nextAllowed = 0;
        scanned = 0;
        // Occurrences that neither end before a replacement nor start after
        // it; neighbouring ranges are searched as one.
        const std::u16string_view view = text.view();
        std::size_t rangeFirst = npos;
        std::size_t rangeLast = 0;
        for (std::size_t site : sites) {
            if (site + r == 0)
                continue;
            const std::size_t first = site + 1 >= m ? site + 1 - m : 0;
            const std::size_t last = site + r - 1;
            if (first > last)
                continue;
            if (rangeFirst != npos && first <= rangeLast + 1) {
                rangeLast = std::max(rangeLast, last);
                continue;
            }
            if (rangeFirst != npos)
                matcher.FindAll(view, rangeFirst, rangeLast, nextAllowed, scanned, starts);
            rangeFirst = first;
            rangeLast = last;
        }
        if (rangeFirst != npos)
            matcher.FindAll(view, rangeFirst, rangeLast, nextAllowed, scanned, starts);
    }
    text.buffer.erase(0, text.offset);
    result.swap(text.buffer);
}

// Stage 10: one space before each line break, then one space after each. Each
// line break gives up at most one space on each side; a single space between
// two line breaks goes once. Reads text from begin on and leaves the result at
// text[start, end), start returned: 0 with moveToFront, else begin.
std::size_t TrimOneSpaceAtBreaks(std::u16string &text, std::size_t begin, bool moveToFront)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    const std::size_t start = moveToFront ? 0 : begin;
    std::size_t write = start;
    std::size_t read = begin;
    for (std::size_t c = FindPair(s, n, read, CR, LF); c < n; c = FindPair(s, n, read, CR, LF)) {
        const std::size_t keep = (c > read && s[c - 1] == u' ') ? c - 1 : c;
        MoveUnits(s + write, s + read, keep - read);
        write += keep - read;
        s[write++] = CR;
        s[write++] = LF;
        read = c + 2;
        if (read < n && s[read] == u' ')
            ++read;
    }
    MoveUnits(s + write, s + read, n - read);
    text.resize(write + n - read);
    return start;
}

// Stages 9 and 10, the text's last two. The result is text[start, end), start
// returned; the whole text's result is moved to the front. Stages 5 and 6 leave
// no space next to a line break: only a replacement or the reflow can put one
// there. The reflow of a text without "#" and without a replacement does stage
// 10 as it goes; otherwise stage 10 is a pass of its own. shortLines: Keep
// Short Lines' width and lines.
std::size_t FinishCleanse(std::u16string &text, const CleanseOptions &options, bool replaced,
                          bool mayHoldTokens, const PieceEdges &edges, bool moveToFront,
                          ShortLinesPass *shortLines)
{
    const bool reflow = options.Reflow;
    if (!reflow)
        return replaced ? TrimOneSpaceAtBreaks(text, 0, moveToFront) : 0;
    JoinRules rules;
    rules.keepBlankLines = options.KeepBlankLines;
    rules.trimSpacesAtBreaks = !replaced && !mayHoldTokens;
    std::vector<bool> stays;
    if (shortLines != nullptr) {
        if (shortLines->decided)
            stays = std::move(shortLines->stays);
        else
            FindStayingBreaks(text, shortLines->width, shortLines->lines, stays);
        rules.stays = &stays;
    }
    const std::size_t start = ReflowAtEnd(text, mayHoldTokens, edges.following, rules);
    if (!rules.trimSpacesAtBreaks)
        return TrimOneSpaceAtBreaks(text, start, moveToFront);
    if (!moveToFront)
        return start;
    text.erase(0, start);
    return 0;
}

} // namespace

// Stage 2 and stages 3 to 7. Replacing the first double space until none is
// left turns every run of spaces into one space. Removing the first space
// before a line break until none is left removes every run of spaces that
// ends at a line break; the same after line breaks, on what is left, removes
// every run that starts at one. Together: every run of spaces next to a CR LF
// goes, every other run becomes one space (or stays, without stage 2).
bool TidySpaces(std::u16string &text, bool collapseSpaces, const PieceEdges &edges)
{
    char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t begin = 0;
    if (edges.atStart) {
        while (begin + 1 < n && s[begin] == CR && s[begin + 1] == LF)
            begin += 2;
        while (begin < n && s[begin] == u' ')
            ++begin;
    }

    bool hash = false;
    std::size_t write = 0;
    std::size_t read = begin;
    for (;;) {
        const std::size_t e =
            read + (collapseSpaces ? CopyToSpaceEvent<true>(s + write, s + read, n - read)
                                   : CopyToSpaceEvent<false>(s + write, s + read, n - read));
        write += e - read;
        read = e;
        if (e == n)
            break;
        if (s[e] == u' ') {
            // A run of spaces: all of it goes before a line break (and those
            // written before it), else its first space is written and, when
            // runs become one space, the rest goes.
            std::size_t end = e + 1;
            while (end < n && s[end] == u' ')
                ++end;
            if (end + 1 < n && s[end] == CR && s[end + 1] == LF) {
                while (write > 0 && s[write - 1] == u' ')
                    --write;
                read = end;
            } else {
                s[write++] = u' ';
                read = collapseSpaces ? end : e + 1;
            }
        } else if (s[e] == LF) {
            // Spaces after an LF: after a line break they go. The CR is the
            // unit written last (the copy may have written over the one read;
            // the unit before a piece's first is never a CR).
            const bool lineBreak = write > 0 && s[write - 1] == CR;
            s[write++] = LF;
            read = e + 1;
            if (lineBreak)
                while (read < n && s[read] == u' ')
                    ++read;
        } else {
            hash = true;
            s[write++] = s[read++]; // "#"
        }
    }
    std::size_t length = write;

    auto dropLineBreaks = [&] {
        while (length >= 2 && s[length - 2] == CR && s[length - 1] == LF)
            length -= 2;
    };
    auto dropSpaces = [&] {
        while (length >= 1 && s[length - 1] == u' ')
            --length;
    };
    if (edges.atEnd) {
        dropLineBreaks();
        dropSpaces();
        dropLineBreaks();
        dropSpaces();
    }
    text.resize(length);
    return hash;
}

Remover::Remover(std::u16string_view sought, bool caseSensitive, bool quoteMarkersOnly)
    : sought_(sought), caseSensitive_(caseSensitive),
      single_(sought.size() == 1 && (caseSensitive || casefold::IsFoldUnique(sought[0]))),
      quoteMarkersOnly_(quoteMarkersOnly), matcher_(sought, caseSensitive)
{
}

bool Remover::IsOccurrence(const char16_t *s) const
{
    if (single_)
        return s[0] == sought_[0];
    const std::u16string_view window(s, sought_.size());
    return caseSensitive_ ? window == sought_ : casefold::CaseBlindEqual(window, sought_);
}

// A line opens with a run of spaces and occurrences: the occurrences go. The
// rest of the line, up to and including its CR LF, is copied as it is. A CR at
// the end of input waits for the next unit, which tells whether a line ends.
std::size_t Remover::RemoveQuoteMarkers(std::u16string_view input, bool final, std::u16string &out)
{
    const char16_t *s = input.data();
    const std::size_t n = input.size();
    const std::size_t m = sought_.size();
    std::size_t read = 0;
    while (read < n) {
        if (lineOpening_) {
            if (n - read < m) {
                if (!final)
                    return read;
            } else if (IsOccurrence(s + read)) {
                read += m;
                continue;
            }
            if (s[read] == u' ') {
                out.push_back(u' ');
                ++read;
                continue;
            }
            lineOpening_ = false;
        }
        const std::size_t cr = FindUnit(s, n, read, CR);
        if (cr + 1 >= n) {
            if (cr + 1 == n && !final) {
                out.append(s + read, cr - read);
                return cr;
            }
            out.append(s + read, n - read);
            return n;
        }
        out.append(s + read, cr + 1 - read);
        read = cr + 1;
        if (s[read] == LF) {
            out.push_back(LF);
            ++read;
            lineOpening_ = true;
        }
    }
    return n;
}

std::size_t Remover::Remove(std::u16string_view input, bool final, std::u16string &out)
{
    if (quoteMarkersOnly_)
        return RemoveQuoteMarkers(input, final, out);
    const char16_t *s = input.data();
    const std::size_t n = input.size();
    const std::size_t m = sought_.size();
    std::size_t read = 0;
    if (single_) {
        // The common case (">"): the units are copied as they are scanned, in
        // one pass, into room made for all of them.
        const std::size_t before = out.size();
        out.resize(before + n);
        char16_t *to = out.data() + before;
        std::size_t write = 0;
        for (;;) {
            const std::size_t at = read + CopyToUnit(to + write, s + read, n - read, sought_[0]);
            write += at - read;
            if (at == n)
                break;
            read = at + 1;
        }
        out.resize(before + write);
        return n;
    }
    if (!final && n < m)
        return 0;
    // Without the rest of the text, only occurrences that start where a whole
    // one fits are certain; the search from the left takes the same ones in
    // the whole text.
    starts_.clear();
    std::size_t nextAllowed = 0;
    std::size_t scanned = 0;
    matcher_.FindAll(input, 0, final ? npos : n - m, nextAllowed, scanned, starts_);
    for (std::size_t at : starts_) {
        out.append(s + read, at - read);
        read = at + m;
    }
    const std::size_t taken = final ? n : std::max(read, n - m + 1);
    out.append(s + read, taken - read);
    return taken;
}

std::size_t CleansePiece(std::u16string &text, const CleanseOptions &options,
                         const PieceEdges &edges, ShortLinesPass *shortLines)
{
    const bool mayHoldTokens = TidySpaces(text, options.RemoveDoubleSpaces, edges);
    return FinishCleanse(text, options, false, mayHoldTokens, edges, false, shortLines);
}

} // namespace engine

std::size_t ReplacementLimit(std::size_t length)
{
    return std::max(kMinReplacementLimit, 4 * length);
}

std::u16string CleanseText(std::u16string_view input, const CleanseOptions &options)
{
    return CleanseTextWithin(input, options, ReplacementLimit(input.size()));
}

std::u16string CleanseTextWithin(std::u16string_view input, const CleanseOptions &options,
                                 std::size_t maxLength)
{
    using namespace engine;
    std::u16string text;
    if (options.RemoveEnabled && !options.RemoveCharacter.empty()) {
        text.reserve(input.size());
        Remover(options.RemoveCharacter, options.CaseSensitive, options.QuoteMarkersOnly)
            .Remove(input, true, text);
    } else {
        text.assign(input);
    }
    bool mayHoldTokens = TidySpaces(text, options.RemoveDoubleSpaces, kWholeText);
    // The wrap width is the text's as stages 1 to 7 leave it.
    std::optional<ShortLinesPass> shortLines;
    if (options.Reflow && options.KeepShortLines) {
        shortLines.emplace();
        if (options.ReplaceEnabled) {
            WrapSurvey survey;
            survey.Take(text);
            shortLines->width = survey.Width();
        } else {
            // The reflow gets this very text.
            FindStayingBreaksOfWhole(text, shortLines->stays);
            shortLines->decided = true;
        }
    }
    if (options.ReplaceEnabled) {
        Replace(text, options.ReplaceCharacter, options.WithCharacter, options.CaseSensitive,
                maxLength);
        mayHoldTokens = true;
    }
    FinishCleanse(text, options, options.ReplaceEnabled, mayHoldTokens, kWholeText, true,
                  shortLines ? &*shortLines : nullptr);
    return text;
}
