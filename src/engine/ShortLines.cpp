#include "ShortLines.h"

#include "TextScan.h"

#include <algorithm>

namespace engine
{
namespace
{

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsCapital(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

bool IsTagUnit(char16_t c)
{
    return IsCapital(c) || (c >= u'a' && c <= u'z') || IsDigit(c) || c == u'-';
}

// Whether a line whose first word is w[0, n) begins a line of its own: a list
// item ("-", "*", "+", "•", "1.", "2)", "a)"), a table or a rule ("|...",
// "=..."), or a tag such as "Signed-off-by:", "Cc:" or "Subject:".
bool StartsItem(const char16_t *w, std::size_t n)
{
    if (n == 0)
        return false;
    const char16_t first = w[0];
    if (n == 1 && (first == u'-' || first == u'+' || first == u'*' || first == u'\u2022'))
        return true;
    if (first == u'|' || first == u'=')
        return true;
    const char16_t last = w[n - 1];
    if (n >= 2 && n <= 4 && (last == u'.' || last == u')') && std::all_of(w, w + n - 1, IsDigit))
        return true;
    if (n == 2 && first >= u'a' && first <= u'z' && last == u')')
        return true;
    return n >= 2 && IsCapital(first) && last == u':' && std::all_of(w + 1, w + n - 1, IsTagUnit);
}

bool HasPrefix(const char16_t *s, std::size_t n, std::size_t at, std::u16string_view prefix)
{
    return n - at >= prefix.size() && std::u16string_view(s + at, prefix.size()) == prefix;
}

// Whether the line at s[at] opens a block kept as it is: the signature
// separator "--" (a "-- " line once its space is gone), or the first line of a
// patch ("diff ...", "@@ ..."). The line ends at a CR LF or at the piece's end.
// Asked of every line, so most lines are ruled out by their first unit.
inline bool OpensBlock(const char16_t *s, std::size_t n, std::size_t at)
{
    if (at >= n)
        return false;
    switch (s[at]) {
    case u'-':
        return HasPrefix(s, n, at, u"--") && (at + 2 == n || HasPrefix(s, n, at + 2, u"\r\n"));
    case u'd':
        return HasPrefix(s, n, at, u"diff ");
    case u'@':
        return HasPrefix(s, n, at, u"@@ ");
    default:
        return false;
    }
}

// Calls onBreak(at, length, nextWord, open) for each line break of piece, in
// order: at is the place of its CR, length the units of the line before it,
// nextWord those of the first word of the line after it (up to its first space
// or its end), and open whether only the width decides it: neither line is
// empty, the line before is outside a kept block and the line after neither
// opens one nor begins a line of its own.
template <typename OnBreak>
void WalkLineBreaks(std::u16string_view piece, LineState &state, OnBreak onBreak)
{
    const char16_t *s = piece.data();
    const std::size_t n = piece.size();
    std::size_t lineStart = 0;
    std::size_t carried = state.lineLength;
    // A line that runs on from the piece before was seen to start there.
    bool opens = carried == 0 ? OpensBlock(s, n, 0) : state.lineOpensBlock;
    for (std::size_t c = FindPair(s, n, 0, CR, LF); c < n; c = FindPair(s, n, lineStart, CR, LF)) {
        const std::size_t length = carried + (c - lineStart);
        const bool inBlock = opens || (state.inKeptBlock && length > 0);
        const std::size_t next = c + 2;
        std::size_t end = next;
        while (end < n && s[end] != u' ' && !(s[end] == CR && end + 1 < n && s[end + 1] == LF))
            ++end;
        const bool nextEmpty = next == n || (s[next] == CR && next + 1 < n && s[next + 1] == LF);
        const bool nextOpens = OpensBlock(s, n, next);
        const bool open =
            length > 0 && !nextEmpty && !inBlock && !nextOpens && !StartsItem(s + next, end - next);
        onBreak(c, length, end - next, open);
        if (opens)
            state.inKeptBlock = true;
        else if (length == 0)
            state.inKeptBlock = false;
        carried = 0;
        lineStart = next;
        opens = nextOpens;
    }
    state.lineLength = carried + (n - lineStart);
    state.lineOpensBlock = opens;
}

// A break stays unless it is open and the line before it was full: the next
// line's first word would not have fitted on it within the width. A line more
// than half as long again as the width was never wrapped at it.
bool IsFull(std::size_t width, std::size_t length, std::size_t nextWord)
{
    return width != kNoWrapWidth && length + 1 + nextWord > width && 2 * length <= 3 * width;
}

} // namespace

WrapSurvey::WrapSurvey() : changes_(kWidestWrap - kNarrowestWrap + 2, 0) {}

void WrapSurvey::Take(std::u16string_view piece)
{
    WalkLineBreaks(piece, state_,
                   [this](std::size_t, std::size_t length, std::size_t nextWord, bool open) {
                       if (open)
                           TakeOpenBreak(length, nextWord);
                   });
}

// A break after a line of length units, before a first word of nextWord units,
// is what such a wrapper makes at the widths from length up to length +
// nextWord: the line fits, the word would not have.
void WrapSurvey::TakeOpenBreak(std::size_t length, std::size_t nextWord)
{
    const std::size_t from = std::max(length, kNarrowestWrap);
    const std::size_t to = std::min(length + nextWord, kWidestWrap);
    if (from > to)
        return;
    ++changes_[from - kNarrowestWrap];
    --changes_[to + 1 - kNarrowestWrap];
    ++explained_;
}

// The peak is the narrowest width that explains the most breaks; the width
// taken is the narrowest of those next to it that still explain at least half
// as many. Text quoted at several levels, each wrapped two units narrower, or
// with double spaces taken out, has its wrapped lines explained a little
// narrower than the peak: they are still joined.
std::size_t WrapSurvey::Width() const
{
    std::vector<std::int64_t> explained(changes_.size() - 1);
    std::int64_t count = 0;
    std::size_t peak = 0;
    for (std::size_t i = 0; i < explained.size(); ++i) {
        count += changes_[i];
        explained[i] = count;
        if (count > explained[peak])
            peak = i;
    }
    const std::int64_t most = explained[peak];
    if (most < 2 && explained_ != 1)
        return kNoWrapWidth;
    std::size_t width = peak;
    while (width > 0 && 2 * explained[width - 1] >= most)
        --width;
    return kNarrowestWrap + width;
}

void FindStayingBreaks(std::u16string_view piece, std::size_t width, LineState &state,
                       std::vector<bool> &stays)
{
    stays.assign(piece.size(), false);
    WalkLineBreaks(piece, state,
                   [&](std::size_t at, std::size_t length, std::size_t nextWord, bool open) {
                       if (!open || !IsFull(width, length, nextWord))
                           stays[at] = true;
                   });
}

// One walk: a break that could be full at some width is noted with what
// decides it, and decided once the width is known; every other one stays at
// once. Those noted each follow a line that with the next word reaches the
// narrowest width, so a text of short lines notes few.
void FindStayingBreaksOfWhole(std::u16string_view text, std::vector<bool> &stays)
{
    struct OpenBreak {
        std::size_t at;
        std::size_t length;
        std::size_t nextWord;
    };
    std::vector<OpenBreak> undecided;
    // Room for the line breaks of ordinary text, as the reflow makes.
    undecided.reserve(text.size() / 64 + 16);
    stays.assign(text.size(), false);
    WrapSurvey survey;
    LineState state;
    WalkLineBreaks(
        text, state, [&](std::size_t at, std::size_t length, std::size_t nextWord, bool open) {
            if (open)
                survey.TakeOpenBreak(length, nextWord);
            if (open && length + 1 + nextWord > kNarrowestWrap && 2 * length <= 3 * kWidestWrap) {
                undecided.push_back({at, length, nextWord});
            } else {
                stays[at] = true;
            }
        });
    const std::size_t width = survey.Width();
    for (const OpenBreak &b : undecided)
        if (!IsFull(width, b.length, b.nextWord))
            stays[b.at] = true;
}

} // namespace engine
