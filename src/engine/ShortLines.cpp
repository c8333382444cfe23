#include "engine/ShortLines.h"

#include "engine/TextScan.h"

#include <algorithm>
#include <deque>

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

bool IsSmall(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

bool IsWordUnit(char16_t c)
{
    return IsCapital(c) || IsSmall(c) || IsDigit(c);
}

bool IsTagUnit(char16_t c)
{
    return IsWordUnit(c) || c == u'-';
}

// A mail server's reply code: three digits, the first 2, 4 or 5.
bool IsReplyCode(const char16_t *w)
{
    return (w[0] == u'2' || w[0] == u'4' || w[0] == u'5') && IsDigit(w[1]) && IsDigit(w[2]);
}

// A program's tag of a log line: a name with a digit or "_" in it, then a
// colon ("sd_init_command:", "sda6:").
bool IsNameTag(const char16_t *w, std::size_t n)
{
    if (n < 2 || n > kLongestItemWord || w[n - 1] != u':')
        return false;
    bool marked = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!IsTagUnit(w[i]) && w[i] != u'_')
            return false;
        marked = marked || w[i] == u'_' || IsDigit(w[i]);
    }
    return marked;
}

bool IsAsciiPunctuation(char16_t c)
{
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
           (c >= u'{' && c <= u'~');
}

// Whether a line whose first word is w[0, n) begins a line of its own: a list
// item (a bullet of one mark such as "-", "*", "!" or "•", "1.", "2)", "a)",
// "b."), a note's number ("[1]"), a mail server's reply line ("550-5.7.1"), a
// log line's tag ("sda6:"), a table or a rule
// ("|...", "=..."), or a tag such as "Signed-off-by:", "Cc:" or "Subject:".
bool StartsItem(const char16_t *w, std::size_t n)
{
    if (n == 0)
        return false;
    const char16_t first = w[0];
    if (n == 1 && (IsAsciiPunctuation(first) || first == u'\u2022'))
        return true;
    if (first == u'|' || first == u'=')
        return true;
    const char16_t last = w[n - 1];
    if (n >= 2 && n <= 4 && (last == u'.' || last == u')') && std::all_of(w, w + n - 1, IsDigit))
        return true;
    if (n == 2 && IsSmall(first) && (last == u')' || last == u'.'))
        return true;
    if (IsNameTag(w, n))
        return true;
    // A mail server's reply that more lines follow ("550-5.7.1", "250-VRFY").
    if (n >= 4 && w[3] == u'-' && IsReplyCode(w))
        return true;
    // A note's number: "[1]" to "[999]".
    if (n >= 3 && n <= 5 && first == u'[' && last == u']' && std::all_of(w + 1, w + n - 1, IsDigit))
        return true;
    return n >= 2 && IsCapital(first) && last == u':' && std::all_of(w + 1, w + n - 1, IsTagUnit);
}

// A comment of code or a script: a first word of "#" or ";" alone or
// repeated, of two or more "/", or a "#!" line.
bool StartsComment(const char16_t *w, std::size_t n)
{
    if (n == 0)
        return false;
    const char16_t first = w[0];
    if ((first == u'#' || first == u';' || (first == u'/' && n >= 2)) &&
        std::all_of(w, w + n, [first](char16_t c) { return c == first; }))
        return true;
    return n >= 2 && first == u'#' && w[1] == u'!';
}

// Whether the last units of a line, t[0, n) (at most the line's last 8), end
// with the last word of an attribution: "wrote:", "writes:" or "said:".
bool EndsAttribution(const char16_t *t, std::size_t n)
{
    std::size_t start = n;
    while (start > 0 && t[start - 1] != u' ' && t[start - 1] != u'\t')
        --start;
    const std::u16string_view word(t + start, n - start);
    return word == u"wrote:" || word == u"writes:" || word == u"said:";
}

bool IsRuleUnit(char16_t c)
{
    return c == u'-' || c == u'_' || c == u'=' || c == u'*' || c == u'#' || c == u'~' || c == u'+';
}

// Code keeps its lines: a line that ends a statement, opens or closes a block,
// or goes on with a backslash.
bool IsCodeEnd(char16_t c)
{
    return c == u'{' || c == u'}' || c == u';' || c == u'\\';
}

// Prose indented with one tab is wrapped like any other; deeper indents and a
// change of indent are code, tables or a line set apart.
bool SameIndent(const LineRecord &a, const LineRecord &b)
{
    return a.tabs == b.tabs && a.tabs <= 1;
}

// A line of one long word (an address, a key, a line of armour) before another
// line of one word: a column of them, never wrapped prose.
bool LongWordLines(const LineRecord &a, const LineRecord &b)
{
    return a.OneWord() && b.OneWord() && a.firstWord > kLongestProseWord;
}

bool IsFull(std::size_t width, std::size_t length, std::size_t nextWord)
{
    return width != kNoWrapWidth && length + 1 + nextWord > width && 2 * length <= 3 * width;
}

std::uint16_t WidthField(std::size_t width)
{
    return width == kNoWrapWidth ? 0 : std::uint16_t(std::min<std::size_t>(width, kWidthFieldMax));
}

} // namespace

std::size_t DecideRules::WidthOf(Level level) const
{
    const std::size_t own = levelWidths[std::min<std::size_t>(level, kLevelsWithOwnWidth)];
    return own != kNoWrapWidth ? own : textWidth;
}

// ---------------------------------------------------------------------------
// Lines

void LineWalker::Extend(const char16_t *s, std::size_t n, bool gap)
{
    // The tabs that open the line indent it (with the spaces among them, as
    // where quote markers were taken out after a tab); its first unit and
    // first word come after them.
    std::size_t lead = 0;
    if (inOpening_) {
        for (; lead < n && (s[lead] == u'\t' || s[lead] == u' '); ++lead)
            tabs_ += s[lead] == u'\t' ? 1 : 0;
        if (lead < n) {
            inOpening_ = false;
            line_.first = s[lead];
        }
    }
    line_.last = s[n - 1];
    // The few units kept are copied one by one: a call to copy them costs
    // more than the copy.
    for (std::size_t k = 0; headLength_ < head_.size() && k < n; ++k)
        head_[headLength_++] = s[k];
    // The last units, copied one by one (as the head): a call costs more.
    if (n >= tail_.size()) {
        for (std::size_t k = 0; k < tail_.size(); ++k)
            tail_[k] = s[n - tail_.size() + k];
        tailLength_ = tail_.size();
    } else {
        const std::size_t kept = std::min(tailLength_, tail_.size() - n);
        for (std::size_t k = 0; k < kept; ++k)
            tail_[k] = tail_[tailLength_ - kept + k];
        for (std::size_t k = 0; k < n; ++k)
            tail_[kept + k] = s[k];
        tailLength_ = kept + n;
    }
    line_.columns = line_.columns || gap;
    if (inWord_) {
        // The first word is short, mostly: read unit by unit.
        std::size_t i = lead;
        for (; i < n && s[i] != u' '; ++i)
            if (wordLength_ < word_.size())
                word_[wordLength_++] = s[i];
        inWord_ = i == n;
        line_.firstWord += i - lead;
    }
    // A tab after the line's text lays it out in columns (but for one after a
    // sentence's end: a typist's wide space).
    for (std::size_t t = FindUnit(s, n, 0, u'\t'); !line_.columns && t < n;
         t = FindUnit(s, n, t + 1, u'\t')) {
        const char16_t before = t > 0 ? s[t - 1] : line_.length > 0 ? lastUnit_ : u'\t';
        line_.columns = before != u'\t' && !IsFullStop(before);
    }
    lastUnit_ = s[n - 1];
    line_.length += n;
}

namespace
{

// A field read alone, never merged with the fields beside it into one wider
// read: a wide read of fields just written one by one waits until the writes
// are done, which costs more than the rest of a short line's record.
template <typename T> [[gnu::always_inline]] inline T ReadAlone(const T &field)
{
    T value = field;
#if defined(__GNUC__)
    asm("" : "+r"(value));
#endif
    return value;
}

} // namespace

LineRecord LineWalker::EndLine(LevelQueue &levels)
{
    // What Extend wrote: the only fields it sets.
    LineRecord l;
    l.length = ReadAlone(line_.length);
    l.firstWord = ReadAlone(line_.firstWord);
    l.first = ReadAlone(line_.first);
    l.last = ReadAlone(line_.last);
    l.columns = ReadAlone(line_.columns);
    l.level = levels.Pop();
    const char16_t *w = word_.data();
    const std::size_t n = wordLength_;
    if (n > 0 && IsSmall(w[0])) {
        // Most lines: of the marks below, only "a)" and "b." begin with a
        // small letter.
        l.item = (n == 2 && (w[1] == u')' || w[1] == u'.')) || IsNameTag(w, n);
    } else if (n <= kLongestItemWord) {
        l.comment = StartsComment(w, n);
        l.item = !l.comment && StartsItem(w, n);
        l.rule = n >= 3 && IsRuleUnit(w[0]) &&
                 std::all_of(w, w + n, [w](char16_t c) { return c == w[0]; });
    } else {
        l.comment = w[0] == u'#' && w[1] == u'!';
        l.item = w[0] == u'|' || w[0] == u'=';
        l.rule = IsRuleUnit(w[0]) && std::all_of(w, w + n, [w](char16_t c) { return c == w[0]; });
    }
    l.opensAttribution = n == 2 && (w[0] == u'O' || w[0] == u'I') && w[1] == u'n';
    l.lastReply = n == 3 && IsReplyCode(w);
    l.reply = n >= 4 && w[3] == u'-' && IsReplyCode(w);
    l.endsAttribution = l.last == u':' && !l.Long() && EndsAttribution(tail_.data(), tailLength_);
    l.tabs = tabs_;
    l.length += (kTabColumns - 1) * tabs_;
    if (l.Long())
        l.columns = false;
    const char16_t *h = head_.data();
    switch (headLength_ > 0 ? h[0] : 0) {
    case u'-':
        l.opensBlock = l.length == 2 && h[1] == u'-';
        break;
    case u'd':
        l.opensBlock =
            headLength_ == 5 && h[1] == u'i' && h[2] == u'f' && h[3] == u'f' && h[4] == u' ';
        break;
    case u'@':
        l.opensBlock = headLength_ >= 3 && h[1] == u'@' && h[2] == u' ';
        break;
    default:
        break;
    }
    // A rule of underscores alone on its line opens a signature or a list's
    // footer, laid out line by line like the "--" one.
    if (l.rule && w[0] == u'_' && l.OneWord())
        l.opensBlock = true;
    line_ = LineRecord();
    inWord_ = true;
    tailLength_ = 0;
    inOpening_ = true;
    tabs_ = 0;
    wordLength_ = 0;
    headLength_ = 0;
    return l;
}

bool IsOpenBreak(const LineRecord &a, const LineRecord &b, bool inBlock)
{
    return a.length > 0 && b.length > 0 && !inBlock && !b.opensBlock && !b.item &&
           a.level == b.level && !a.columns && !b.columns && !a.rule && !b.rule && !a.comment &&
           !b.comment && SameIndent(a, b) && !IsCodeEnd(a.last) && !LongWordLines(a, b);
}

bool BlockTracker::Next(const LineRecord &line)
{
    const bool inBlock = line.opensBlock || (inBlock_ && line.length > 0);
    if (line.opensBlock)
        inBlock_ = true;
    else if (line.length == 0)
        inBlock_ = false;
    return inBlock;
}

// ---------------------------------------------------------------------------
// Widths

WrapSurvey::WrapSurvey() : changes_(kWidestWrap - kNarrowestWrap + 2, 0) {}

// A break after a line of length units, before a first word of nextWord units,
// is what such a wrapper makes at the widths from length up to length +
// nextWord: the line fits, the word would not have.
void WrapSurvey::TakeOpenBreak(std::size_t length, std::size_t nextWord)
{
    if (!MadeAtSomeWidth(length, nextWord))
        return;
    const std::size_t from = std::max(length, kNarrowestWrap);
    const std::size_t to = std::min(length + nextWord, kWidestWrap);
    ++changes_[from - kNarrowestWrap];
    --changes_[to + 1 - kNarrowestWrap];
    ++explained_;
}

// The peak is the narrowest width that explains the most breaks; the width
// taken is the narrowest of those next to it that still explain at least half
// as many. Text with double spaces taken out has its wrapped lines explained
// a little narrower than the peak: they are still joined.
std::size_t WrapSurvey::Width(bool alone) const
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
    if (most < 2 && (explained_ != 1 || !alone))
        return kNoWrapWidth;
    std::size_t width = peak;
    while (width > 0 && 2 * explained[width - 1] >= most)
        --width;
    return kNarrowestWrap + width;
}

void WrapSurveys::Take(const LineRecord &line)
{
    // An empty line is on neither side of an open break and ends any block:
    // one after another changes nothing.
    if (haveLine_ && line.length == 0 && last_.length == 0)
        return;
    const bool inBlock = blocks_.Next(line);
    if (haveLine_ && WrapSurvey::MadeAtSomeWidth(last_.length, line.firstWord) &&
        IsOpenBreak(last_, line, lastInBlock_) && !line.Long()) {
        text_.TakeOpenBreak(last_.length, line.firstWord);
        levels_[std::min<std::size_t>(last_.level, kLevelsWithOwnWidth)].TakeOpenBreak(
            last_.length, line.firstWord);
    }
    haveLine_ = true;
    last_ = line;
    lastInBlock_ = inBlock;
}

DecideRules WrapSurveys::Rules(bool keepShortLines, bool quotesRemoved) const
{
    DecideRules rules;
    rules.keepShortLines = keepShortLines;
    rules.quotesRemoved = quotesRemoved;
    rules.textWidth = text_.Width();
    for (std::size_t i = 0; i < levels_.size(); ++i)
        rules.levelWidths[i] = levels_[i].Width(false);
    return rules;
}

// ---------------------------------------------------------------------------
// Decisions

BreakDecider::BreakDecider(const DecideRules &rules) : rules_(rules) {}

void BreakDecider::Append(const Line &line)
{
    if (pushed_ - base_ == lines_.size()) {
        std::vector<Line> larger(2 * lines_.size());
        for (std::size_t i = base_; i < pushed_; ++i)
            larger[i & (larger.size() - 1)] = At(i);
        lines_.swap(larger);
        linesMask_ = lines_.size() - 1;
    }
    At(pushed_) = line;
}

void BreakDecider::Push(const LineRecord &record)
{
    Line line;
    line.record = record;
    line.inBlock = blocks_.Next(record);
    const bool prose = record.length > 0 && !line.inBlock;
    bool continues = false;
    if (pushed_ > 0 && prose) {
        const Line &before = At(pushed_ - 1);
        continues =
            before.record.length > 0 && !before.inBlock && before.record.level == record.level;
    }
    if (continues) {
        Paragraph &p = paragraphs_.back();
        line.paragraph = paragraphBase_ + paragraphs_.size() - 1;
        if (!p.settled) {
            ++p.lines;
            Append(line);
            if (p.lines == kParagraphWindow || record.length > WidestMargin(record.level))
                Settle(p);
        } else {
            Append(line);
        }
    } else {
        if (!paragraphs_.empty() && !paragraphs_.back().settled) {
            paragraphs_.back().ended = true;
            Settle(paragraphs_.back());
        }
        Paragraph p;
        p.first = pushed_;
        p.lines = 1;
        line.paragraph = paragraphBase_ + paragraphs_.size();
        Append(line);
        paragraphs_.push_back(p);
        // Quote levels alone need no look-ahead; a paragraph whose first line
        // is too long for a margin of its own has none.
        if (!prose || !rules_.keepShortLines)
            paragraphs_.back().settled = true;
        else if (record.length > WidestMargin(record.level))
            Settle(paragraphs_.back());
    }
    ++pushed_;
    if (pushed_ >= 3) {
        At(pushed_ - 2).piece = PieceAt(pushed_ - 2);
    }
    DecideReady();
}

void BreakDecider::Finish()
{
    finished_ = true;
    if (!paragraphs_.empty() && !paragraphs_.back().settled) {
        paragraphs_.back().ended = true;
        Settle(paragraphs_.back());
    }
    DecideReady();
}

// A paragraph shows a margin of its own when most of its lines but the last
// (of the window) reach two thirds of the longest of them: wrapped by hand, or
// by a program at a width of its own. A greeting or a short line between
// them keeps its breaks; the lines that reach the margin are joined.
void BreakDecider::Settle(Paragraph &p)
{
    p.settled = true;
    const std::size_t body = p.ended ? p.lines - 1 : p.lines;
    if (!rules_.keepShortLines || body < 2)
        return;
    // Every line of the window, the last too, is within the widest margin.
    const std::size_t widest = WidestMargin(At(p.first).record.level);
    std::size_t longest = 0;
    for (std::size_t i = 0; i < p.lines; ++i) {
        const std::size_t length = At(p.first + i).record.length;
        if (length > widest)
            return;
        if (i < body)
            longest = std::max(longest, length);
    }
    if (longest < kNarrowestOwnMargin)
        return;
    std::size_t close = 0;
    for (std::size_t i = 0; i < body; ++i)
        if (3 * At(p.first + i).record.length >= 2 * longest)
            ++close;
    if (close >= 2 && 2 * close >= body)
        p.margin = longest;
}

// A short piece of a line that a wrapper broke, judged once the line after it
// has come. It follows a full line (its first word did not fit there), its
// neighbours and it are prose outside kept blocks, and it is:
// - a fragment: less quoted than the two lines of one level around it (a
//   reply's wrapper pushed the end of a quoted line onto a line of its own and
//   lost the markers), or as quoted when it ends no sentence and the line after
//   it goes on in small letters; not starting with a capital, at most a third
//   of the width. Both its breaks join.
// - a comment's tail: between two comment lines of its level, without the
//   mark, starting small, at most half the width (a script's comment line that
//   a mail program broke). The break before it joins; a line of code after a
//   short comment is no tail.
BreakDecider::Piece BreakDecider::PieceAt(std::size_t i) const
{
    if (i == 0 || i + 1 >= pushed_ || !rules_.keepShortLines)
        return Piece::None;
    const Line &before = At(i - 1);
    const Line &line = At(i);
    const LineRecord &b = before.record;
    const LineRecord &f = line.record;
    const LineRecord &a = At(i + 1).record;
    if (b.length == 0 || f.length == 0 || a.length == 0 || before.inBlock || line.inBlock ||
        f.item || f.rule || f.comment || f.tabs > 0 || f.columns)
        return Piece::None;
    const std::size_t width = rules_.WidthOf(b.level);
    if (!IsFull(width, b.length, f.firstWord))
        return Piece::None;
    if (b.comment && a.comment && f.level == b.level && a.level == b.level && IsSmall(f.first))
        return 2 * f.length <= width ? Piece::CommentTail : Piece::None;
    const bool lessQuoted = f.level < b.level;
    const bool orphan = f.level == b.level && !IsSentenceEnd(f.last) && IsSmall(a.first);
    return b.level == a.level && (lessQuoted || orphan) && !a.opensBlock && !IsCapital(f.first) &&
                   3 * f.length <= width
               ? Piece::Fragment
               : Piece::None;
}

Decision BreakDecider::Decide(std::size_t index) const
{
    const Line &lineA = At(index);
    const Line &lineB = At(index + 1);
    const LineRecord &a = lineA.record;
    const LineRecord &b = lineB.record;
    if (!rules_.keepShortLines) {
        if (a.length > 0 && b.length > 0 && a.level != b.level)
            return {Reason::QuoteLevel, 0};
        return {};
    }
    if (a.length == 0 || b.length == 0)
        return {Reason::BlankLine, 0};
    if (lineA.inBlock || b.opensBlock)
        return {Reason::KeptBlock, 0};
    if (a.Long() || b.Long())
        return {Reason::LongLine, 0};
    const std::size_t width = rules_.WidthOf(a.level);
    if (lineA.piece == Piece::Fragment || lineB.piece == Piece::Fragment)
        return {Reason::Fragment, WidthField(rules_.WidthOf(std::max(a.level, b.level)))};
    if (lineB.piece == Piece::CommentTail)
        return {Reason::CommentTail, WidthField(width)};
    if (a.level != b.level)
        return {Reason::QuoteLevel, 0};
    // An attribution that a mail program broke before the name or its verb.
    if (a.opensAttribution && b.endsAttribution && !IsSentenceEnd(a.last))
        return {Reason::Attribution, 0};
    if (b.item || (a.reply && b.lastReply))
        return {Reason::OwnLine, 0};
    // A banner's own text may wrap ("*** When I mail mistakes back to" /
    // "myself to retrain, ..."): a full one before a small letter goes on,
    // unless marks close it ("----- ... errors -----").
    if (b.rule || (a.rule && (a.OneWord() || IsRuleUnit(a.last) || !IsSmall(b.first) ||
                              !IsFull(width, a.length, b.firstWord))))
        return {Reason::RuleLine, 0};
    if (a.comment || b.comment)
        return {Reason::Comment, 0};
    if (!SameIndent(a, b))
        return {Reason::Indented, 0};
    if (a.columns || b.columns)
        return {Reason::Columns, 0};
    if (LongWordLines(a, b))
        return {Reason::LongWords, 0};
    if (IsCodeEnd(a.last))
        return {Reason::Code, 0};
    if (b.first == u'>' && !rules_.quotesRemoved)
        return {Reason::QuotedLine, 0};
    const bool full = IsFull(width, a.length, b.firstWord);
    const std::uint16_t w = WidthField(width);
    if (IsSentenceEnd(a.last)) {
        if (a.last == u':' && IsCapital(b.first))
            return {Reason::ColonBeforeCapital, 0};
        const bool wrapped = IsFull(width, a.length, std::min(b.firstWord, kLongestProseWord));
        return wrapped ? Decision{Reason::Full, w} : Decision{Reason::SentenceEndNotFull, w};
    }
    if (full)
        return {Reason::Full, w};
    if (lineA.paragraph == lineB.paragraph) {
        const std::size_t margin = ParagraphOf(lineA).margin;
        // A margin is weaker evidence than a width: before a capital (a
        // report's next fact, a log's next line) it joins nothing.
        if (margin != 0 && 3 * a.length >= 2 * margin && !IsCapital(b.first))
            return {Reason::OwnMargin, WidthField(margin)};
        // The short tail of a line that reached the margin and had no room
        // for the tail's first word, the sentence going on: a quote re-wrapped
        // narrower than it was written leaves long and short lines in turn.
        if (margin != 0 && index > 0 && IsSmall(b.first)) {
            const Line &before = At(index - 1);
            if (before.paragraph == lineA.paragraph && 3 * before.record.length >= 2 * margin &&
                before.record.length + 1 + a.firstWord > margin)
                return {Reason::Fragment, WidthField(margin)};
        }
    }
    // A line that ends at a comma before a small letter breaks a sentence,
    // whatever its width: real mail keeps no such break.
    if (a.last == u',' && IsSmall(b.first))
        return {Reason::CommaGoesOn, 0};
    // So does a line as wide as a mail program's narrowest wrap that ends
    // in a word, before a small letter, where no width tells (short mail,
    // or a line a little wider than its level's width).
    if (a.length >= kNarrowestWrap && IsWordUnit(a.last) && IsSmall(b.first))
        return {Reason::WideLineGoesOn, 0};
    if (width == kNoWrapWidth)
        return {Reason::NoWidth, 0};
    if (2 * a.length > 3 * width)
        return {Reason::LongLine, w};
    return {Reason::NotFull, w};
}

std::size_t BreakDecider::WidestMargin(Level level) const
{
    const std::size_t width = rules_.WidthOf(level);
    return width == kNoWrapWidth ? kWidestOwnMargin : std::max(kWidestOwnMargin, width);
}

void BreakDecider::DecideReady()
{
    while (next_ + 1 < pushed_) {
        // The break needs the line after the next (fragments), and the window
        // of the paragraph it lies in.
        if (!finished_ && next_ + 2 >= pushed_ && rules_.keepShortLines)
            break;
        const Line &a = At(next_);
        const Line &b = At(next_ + 1);
        if (a.paragraph == b.paragraph && !ParagraphOf(a).settled)
            break;
        decided.push_back(Decide(next_));
        ++next_;
    }
    // Keep the line before the next break's first line (fragments).
    if (base_ + 1 < next_)
        base_ = next_ - 1;
    while (paragraphs_.size() > 1 && paragraphs_[1].first <= base_) {
        paragraphs_.pop_front();
        ++paragraphBase_;
    }
}

DecideRules SurveyWhole(std::u16string_view text, LevelQueue levels,
                        const std::vector<std::size_t> &gaps, bool keepShortLines,
                        bool quotesRemoved)
{
    WrapSurveys surveys;
    LineWalker walker;
    walker.Take(text, gaps, levels, [&](const LineRecord *line, std::size_t) {
        if (line != nullptr)
            surveys.Take(*line);
    });
    LineRecord last;
    if (walker.Finish(levels, last))
        surveys.Take(last);
    return surveys.Rules(keepShortLines, quotesRemoved);
}

void DecideWhole(std::u16string_view text, LevelQueue levels, const std::vector<std::size_t> &gaps,
                 const DecideRules &rules, std::vector<PlacedDecision> &decisions)
{
    BreakDecider decider(rules);
    std::deque<std::size_t> places; // of the breaks not yet decided
    const auto take = [&] {
        for (; !decider.decided.empty(); decider.decided.pop_front(), places.pop_front())
            if (decider.decided.front().reason != Reason::None)
                decisions.push_back(PlacedDecision(places.front(), decider.decided.front()));
    };
    LineWalker walker;
    walker.Take(text, gaps, levels, [&](const LineRecord *line, std::size_t cr) {
        if (cr != npos)
            places.push_back(cr);
        if (line != nullptr)
            decider.Push(*line);
        take();
    });
    LineRecord last;
    if (walker.Finish(levels, last))
        decider.Push(last);
    decider.Finish();
    take();
}

} // namespace engine
