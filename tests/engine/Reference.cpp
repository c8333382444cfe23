#include "Reference.h"

#include "engine/CaseFold.h"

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

Text JoinLines(const std::vector<Text> &lines)
{
    Text text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? Text() : kCrLf) + lines[i];
    return text;
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The markers and spaces that open a line, the markers counted (at most 255),
// and the rest of the line up to its line break (CR LF). A marker may hold a
// line break of its own: the line then goes on after it.
struct Opening {
    Text spaces;
    int markers = 0;
    Text rest;
};

std::vector<Opening> OpenLines(const Text &text, const Text &marker, bool caseSensitive)
{
    std::vector<Opening> lines;
    std::size_t i = 0;
    for (;;) {
        Opening o;
        for (;;) {
            if (!marker.empty() && MatchesAt(text, i, marker, caseSensitive) &&
                !MatchesAt(text, i + marker.size(), u"=", true)) {
                i += marker.size();
                o.markers = std::min(o.markers + 1, 255);
            } else if (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
                o.spaces += text[i];
                ++i;
            } else {
                break;
            }
        }
        const std::size_t end = text.find(kCrLf, i);
        o.rest = text.substr(i, end == Text::npos ? Text::npos : end - i);
        lines.push_back(o);
        if (end == Text::npos)
            return lines;
        i = end + 2;
    }
}

// The prefix that opens rest when it looks like quoting: "|" or up to ten
// ASCII letters and ">", before a space or the end of the line, on a line of
// at most 1000 units from the prefix on; "|" only without a further "|".
Text QuotePrefix(const Text &rest)
{
    if (rest.size() > 1000)
        return Text();
    std::size_t n = 0;
    if (StartsWith(rest, u"|")) {
        if (rest.find(u'|', 1) != Text::npos)
            return Text();
        n = 1;
    } else {
        while (n < rest.size() && n < 10 && IsAsciiLetter(rest[n]))
            ++n;
        if (n == 0 || n >= rest.size() || rest[n] != u'>')
            return Text();
        ++n;
    }
    if (n < rest.size() && rest[n] != u' ')
        return Text();
    return rest.substr(0, n);
}

// Stage 1 with each line's quote level. With Quote Markers Only, the markers
// that open each line go (the spaces stay), and so does a prefix that opens
// two or more lines in a row; otherwise the markers are only counted.
std::vector<int> LevelsAndRemoval(Text &text, const Text &marker, bool caseSensitive,
                                  bool quoteMarkersOnly)
{
    const std::vector<Opening> openings = OpenLines(text, marker, caseSensitive);
    std::vector<Text> prefixes;
    for (const Opening &o : openings)
        prefixes.push_back(quoteMarkersOnly ? QuotePrefix(o.rest) : Text());
    std::vector<int> levels;
    std::vector<Text> lines;
    for (std::size_t i = 0; i < openings.size(); ++i) {
        const Text &p = prefixes[i];
        const bool quoted = !p.empty() && ((i > 0 && prefixes[i - 1] == p) ||
                                           (i + 1 < openings.size() && prefixes[i + 1] == p));
        const Opening &o = openings[i];
        levels.push_back(std::min(o.markers + (quoted ? 1 : 0), 255));
        // A line that only markers and up to 64 spaces and tabs open (a quoted
        // blank line, "\t>") ends empty.
        const bool blank = o.markers > 0 && o.rest.empty() && o.spaces.size() <= 64;
        lines.push_back((blank ? Text() : o.spaces) + (quoted ? o.rest.substr(p.size()) : o.rest));
    }
    if (quoteMarkersOnly)
        text = JoinLines(lines);
    return levels;
}

// A sentence's end proper, after which a typist may leave a wide space.
bool IsFullStop(char16_t c)
{
    return c == u'.' || c == u'?' || c == u'!';
}

// Whether a line (after stage 1) holds a run of three or more spaces between
// two other units, but for one after a sentence's end: laid out in columns.
bool HasColumns(const Text &line)
{
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != u' ' || line[i - 1] == u' ')
            continue;
        std::size_t end = i;
        while (end < line.size() && line[end] == u' ')
            ++end;
        if (end - i >= 3 && end < line.size() && !IsFullStop(line[i - 1]))
            return true;
    }
    return false;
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

// Three digits, the first 2, 4 or 5: a mail server's reply code.
bool IsReplyCode(const Text &word)
{
    return word.size() >= 3 && (word[0] == u'2' || word[0] == u'4' || word[0] == u'5') &&
           IsAsciiDigit(word[1]) && IsAsciiDigit(word[2]);
}

// A first word that begins a line of its own: a list item, a table or a rule,
// or a tag such as "Signed-off-by:". Words longer than 64 only by their first
// unit.
bool BeginsItem(const Text &word)
{
    if (word.empty())
        return false;
    if (word[0] == u'|' || word[0] == u'=')
        return true;
    if (word.size() > 64)
        return false;
    const Text punctuation = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\u2022";
    if (word.size() == 1 && punctuation.find(word[0]) != Text::npos)
        return true;
    const std::size_t n = word.size();
    bool digits = true;
    for (std::size_t i = 0; i + 1 < n; ++i)
        digits = digits && IsAsciiDigit(word[i]);
    if (n >= 2 && n <= 4 && digits && (word.back() == u'.' || word.back() == u')'))
        return true;
    if (n == 2 && word[0] >= u'a' && word[0] <= u'z' && (word[1] == u')' || word[1] == u'.'))
        return true;
    // A log line's tag: a name with a digit or "_", then ":" ("sda6:").
    bool name = n >= 2 && word.back() == u':';
    bool marked = false;
    for (std::size_t i = 0; name && i + 1 < n; ++i) {
        const char16_t c = word[i];
        name = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsAsciiDigit(c) ||
               c == u'-' || c == u'_';
        marked = marked || c == u'_' || IsAsciiDigit(c);
    }
    if (name && marked)
        return true;
    // A mail server's reply line that more follow: "550-5.7.1".
    if (n >= 4 && word[3] == u'-' && IsReplyCode(word))
        return true;
    // A note's number: "[1]" to "[999]".
    bool inner = n >= 3 && n <= 5 && word[0] == u'[' && word.back() == u']';
    for (std::size_t i = 1; inner && i + 1 < n; ++i)
        inner = IsAsciiDigit(word[i]);
    if (inner)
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

// A comment of code or a script: "#" or ";" alone or repeated, two or more
// "/", or a "#!" line. Words longer than 64 only by "#!".
bool BeginsComment(const Text &word)
{
    if (word.empty())
        return false;
    if (StartsWith(word, u"#!"))
        return true;
    if (word.size() > 64)
        return false;
    for (const char16_t *mark : {u"#", u";", u"/"}) {
        const bool repeated = word.find_first_not_of(mark) == Text::npos;
        if (repeated && (mark[0] != u'/' || word.size() >= 2))
            return true;
    }
    return false;
}

// A line as Keep Short Lines reads it. A line longer than 1500 is read by its
// first 1501 units only.
struct MailLine {
    std::size_t length = 0;
    std::size_t word = 0;
    char16_t first = 0;
    char16_t last = 0;
    int level = 0;
    bool columns = false;
    bool item = false;
    bool rule = false;
    bool comment = false;
    std::size_t tabs = 0;
    bool opens = false;
    bool opensAttribution = false;
    bool endsAttribution = false;
    bool reply = false;
    bool lastReply = false;
    bool isLong = false;
    bool inBlock = false;
};

MailLine ReadLine(const Text &whole, int level, bool columns)
{
    const Text line = whole.substr(0, 1501);
    MailLine l;
    // Tabs that open the line (of its first 1501 units) indent it, each as
    // wide as 8 columns; its first unit and words come after them and the
    // spaces among them.
    std::size_t lead = 0;
    for (; lead < line.size() && (line[lead] == u'\t' || line[lead] == u' '); ++lead)
        l.tabs += line[lead] == u'\t' ? 1 : 0;
    const Text rest = lead < line.size() ? whole.substr(lead) : Text();
    l.length = line.size() + 7 * l.tabs;
    l.isLong = l.length > 1500;
    l.word = FirstWord(line.substr(lead)).size();
    l.first = rest.empty() ? 0 : rest.front();
    l.last = line.empty() ? 0 : line.back();
    l.level = level;
    // Columns: runs of spaces (before stage 2), or a tab after the text.
    bool tab = false;
    for (std::size_t i = 1; i < line.size(); ++i)
        tab = tab || (line[i] == u'\t' && line[i - 1] != u'\t' && !IsFullStop(line[i - 1]));
    l.columns = (columns || tab) && !l.isLong;
    l.comment = BeginsComment(FirstWord(rest));
    l.item = !l.comment && BeginsItem(FirstWord(rest));
    // A rule or a banner: a first word (its first 65 units) of one mark.
    const Text word = FirstWord(rest).substr(0, 65);
    l.rule = word.size() >= 3 && Text(u"-_=*#~+").find(word[0]) != Text::npos &&
             word.find_first_not_of(word[0]) == Text::npos;
    l.opens = line == u"--" || StartsWith(line, u"diff ") || StartsWith(line, u"@@ ");
    // A rule of underscores alone on its line opens a signature or a footer.
    l.opens = l.opens || (l.rule && word[0] == u'_' && l.word + 8 * l.tabs == l.length);
    // An attribution's first word, "On" or "In", and its last, "wrote:",
    // "writes:" or "said:" (after the last space or tab; not on a long line).
    const Text first = FirstWord(rest);
    l.opensAttribution = first == u"On" || first == u"In";
    const std::size_t cut = whole.find_last_of(u" \t");
    const Text last = cut == Text::npos ? whole : whole.substr(cut + 1);
    l.endsAttribution = !l.isLong && (last == u"wrote:" || last == u"writes:" || last == u"said:");
    l.reply = first.size() >= 4 && first[3] == u'-' && IsReplyCode(first);
    l.lastReply = first.size() == 3 && IsReplyCode(first);
    return l;
}

constexpr std::size_t kNoWidth = std::size_t(-1);

bool IsCodeEnd(char16_t c)
{
    return c == u'{' || c == u'}' || c == u';' || c == u'\\';
}

bool IsCapital(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// A line of one long word (an address, a key, armour) before another line of
// one word: a column of them.
bool LongWordLines(const MailLine &a, const MailLine &b)
{
    return a.word + 8 * a.tabs == a.length && b.word + 8 * b.tabs == b.length && a.word > 20;
}

// Only the width decides the break after lines[i].
bool IsOpen(const std::vector<MailLine> &lines, std::size_t i)
{
    const MailLine &a = lines[i];
    const MailLine &b = lines[i + 1];
    return a.length > 0 && b.length > 0 && !a.inBlock && !b.opens && !b.item &&
           a.level == b.level && !a.columns && !b.columns && !a.rule && !b.rule && !a.comment &&
           !b.comment && a.tabs == b.tabs && a.tabs <= 1 && !IsCodeEnd(a.last) && !b.isLong &&
           !LongWordLines(a, b);
}

// A width from 60 to 1000 explains an open break when the line before it fits
// in the width and the next first word would not have. The narrowest width
// that explains the most breaks, then the narrowest of the widths below it,
// one after the other, that each explain at least half as many; none when no
// break is explained at all, or when several are and no width explains two
// (or, for a quote level, when no width explains two).
std::size_t WrapWidth(const std::vector<MailLine> &lines, int level, bool alone)
{
    std::vector<std::size_t> counts(1001, 0);
    std::size_t explainedCount = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!IsOpen(lines, i) || (level >= 0 && std::min(lines[i].level, 16) != level))
            continue;
        bool explained = false;
        for (std::size_t w = 60; w <= 1000; ++w) {
            if (lines[i].length <= w && w < lines[i].length + 1 + lines[i + 1].word) {
                ++counts[w];
                explained = true;
            }
        }
        explainedCount += explained ? 1 : 0;
    }
    std::size_t peak = 60;
    for (std::size_t w = 60; w <= 1000; ++w)
        if (counts[w] > counts[peak])
            peak = w;
    if (counts[peak] < 2 && (explainedCount != 1 || !alone))
        return kNoWidth;
    std::size_t width = peak;
    while (width > 60 && 2 * counts[width - 1] >= counts[peak])
        --width;
    return width;
}

bool Full(std::size_t width, const MailLine &a, const MailLine &b)
{
    return width != kNoWidth && a.length + 1 + b.word > width && 2 * a.length <= 3 * width;
}

enum class Verdict { None, Keep, Join };

void MarkBlocks(std::vector<MailLine> &lines)
{
    bool inBlock = false;
    for (MailLine &l : lines) {
        l.inBlock = l.opens || (inBlock && l.length > 0);
        if (l.opens)
            inBlock = true;
        else if (l.length == 0)
            inBlock = false;
    }
}

// The decisions of the mail options for the break after each line; the
// widths come from the lines surveyed (before a replacement).
std::vector<Verdict> Decide(std::vector<MailLine> lines, std::vector<MailLine> surveyed,
                            bool keepShortLines, bool quotesRemoved)
{
    MarkBlocks(lines);
    MarkBlocks(surveyed);
    std::vector<Verdict> verdicts(lines.size(), Verdict::None);
    if (!keepShortLines) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].length > 0 && lines[i + 1].length > 0 &&
                lines[i].level != lines[i + 1].level)
                verdicts[i] = Verdict::Keep;
        return verdicts;
    }
    const std::size_t textWidth = WrapWidth(surveyed, -1, true);
    std::vector<std::size_t> levelWidths;
    for (int level = 0; level <= 16; ++level)
        levelWidths.push_back(WrapWidth(surveyed, level, false));
    const auto widthOf = [&](int level) {
        const std::size_t own = levelWidths[std::size_t(std::min(level, 16))];
        return own != kNoWidth ? own : textWidth;
    };
    const auto widest = [&](int level) {
        const std::size_t w = widthOf(level);
        return w == kNoWidth ? std::size_t(100) : std::max<std::size_t>(100, w);
    };
    // Paragraphs: lines in a row, not empty, outside kept blocks, of one level.
    // Each one's margin, from its first 64 lines.
    std::vector<std::size_t> paragraph(lines.size());
    std::vector<std::size_t> margin(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i + 1;
        const bool prose = lines[i].length > 0 && !lines[i].inBlock;
        while (prose && end < lines.size() && lines[end].length > 0 && !lines[end].inBlock &&
               lines[end].level == lines[i].level)
            ++end;
        const std::size_t count = end - i;
        const std::size_t window = std::min<std::size_t>(count, 64);
        const std::size_t body = count < 64 ? count - 1 : 64;
        std::size_t longest = 0;
        bool tooLong = false;
        for (std::size_t k = i; k < i + window; ++k) {
            tooLong = tooLong || lines[k].length > widest(lines[i].level);
            if (k < i + body)
                longest = std::max(longest, lines[k].length);
        }
        std::size_t close = 0;
        for (std::size_t k = i; k < i + body; ++k)
            close += 3 * lines[k].length >= 2 * longest ? 1 : 0;
        const bool hasMargin =
            prose && !tooLong && body >= 2 && longest >= 40 && close >= 2 && 2 * close >= body;
        for (std::size_t k = i; k < end; ++k) {
            paragraph[k] = i;
            margin[k] = hasMargin ? longest : 0;
        }
        i = end;
    }
    // A short piece of a broken line: after a full line, prose outside kept
    // blocks, and either a fragment (less quoted than the two lines of one
    // level around it, or as quoted when it ends no sentence and the next line
    // starts small; no capital first; at most a third of the width: both its
    // breaks join) or a comment's tail (between two comment lines of its level,
    // starting small, at most half the width: the break before it joins).
    enum class Piece { None, Fragment, CommentTail };
    const auto piece = [&](std::size_t i) {
        if (i == 0 || i + 1 >= lines.size())
            return Piece::None;
        const MailLine &b = lines[i - 1];
        const MailLine &f = lines[i];
        const MailLine &a = lines[i + 1];
        const std::size_t w = widthOf(b.level);
        if (b.length == 0 || f.length == 0 || a.length == 0 || b.inBlock || f.inBlock || f.item ||
            f.rule || f.comment || f.tabs > 0 || f.columns || !Full(w, b, f))
            return Piece::None;
        const bool small = f.first >= u'a' && f.first <= u'z';
        if (b.comment && a.comment && f.level == b.level && a.level == b.level && small)
            return 2 * f.length <= w ? Piece::CommentTail : Piece::None;
        const bool orphan =
            f.level == b.level && !IsSentenceEnd(f.last) && a.first >= u'a' && a.first <= u'z';
        return b.level == a.level && (f.level < b.level || orphan) && !a.opens &&
                       !IsCapital(f.first) && 3 * f.length <= w
                   ? Piece::Fragment
                   : Piece::None;
    };
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const MailLine &a = lines[i];
        const MailLine &b = lines[i + 1];
        Verdict v = Verdict::Keep;
        const std::size_t width = widthOf(a.level);
        const bool sentence = IsSentenceEnd(a.last);
        if (a.length == 0 || b.length == 0 || a.inBlock || b.opens || a.isLong || b.isLong)
            v = Verdict::Keep;
        else if (piece(i) == Piece::Fragment || piece(i + 1) != Piece::None)
            v = Verdict::Join;
        else if (a.level != b.level)
            v = Verdict::Keep;
        else if (a.opensAttribution && b.endsAttribution && !sentence)
            v = Verdict::Join;
        else if (b.item || (a.reply && b.lastReply) ||
                 (a.rule &&
                  (a.word + 8 * a.tabs == a.length || Text(u"-_=*#~+").find(a.last) != Text::npos ||
                   b.first < u'a' || b.first > u'z' || !Full(width, a, b))) ||
                 b.rule || a.comment || b.comment || a.tabs != b.tabs || a.tabs > 1 || a.columns ||
                 b.columns || IsCodeEnd(a.last) || LongWordLines(a, b) ||
                 (b.first == u'>' && !quotesRemoved))
            v = Verdict::Keep;
        else if (sentence && a.last == u':' && IsCapital(b.first))
            v = Verdict::Keep;
        else if (sentence) {
            // A word of more than 20 after it does not alone make it full.
            MailLine capped = b;
            capped.word = std::min<std::size_t>(b.word, 20);
            v = Full(width, a, capped) ? Verdict::Join : Verdict::Keep;
        } else if (Full(width, a, b))
            v = Verdict::Join;
        else if (!sentence && paragraph[i] == paragraph[i + 1] && margin[i] != 0 &&
                 3 * a.length >= 2 * margin[i] && !IsCapital(b.first))
            v = Verdict::Join;
        // The short tail of a line that reached the margin and had no room for
        // the tail's first word, before a small letter.
        else if (!sentence && paragraph[i] == paragraph[i + 1] && margin[i] != 0 && i > 0 &&
                 paragraph[i - 1] == paragraph[i] && b.first >= u'a' && b.first <= u'z' &&
                 3 * lines[i - 1].length >= 2 * margin[i] &&
                 lines[i - 1].length + 1 + a.word > margin[i])
            v = Verdict::Join;
        else if (a.last == u',' && b.first >= u'a' && b.first <= u'z')
            v = Verdict::Join;
        else if (a.length >= 60 &&
                 ((a.last >= u'a' && a.last <= u'z') || (a.last >= u'A' && a.last <= u'Z') ||
                  (a.last >= u'0' && a.last <= u'9')) &&
                 b.first >= u'a' && b.first <= u'z')
            v = Verdict::Join;
        verdicts[i] = v;
    }
    return verdicts;
}

// The verdicts at the CRs of the text's line breaks: one mark a unit.
std::vector<Verdict> AtBreaks(const Text &text, const std::vector<Verdict> &verdicts)
{
    std::vector<Verdict> marks(text.size(), Verdict::None);
    std::size_t line = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == CR && text[i + 1] == LF) {
            marks[i] = line < verdicts.size() ? verdicts[line] : Verdict::None;
            ++line;
            ++i;
        }
    }
    return marks;
}

std::vector<MailLine> ReadLines(const Text &text, const std::vector<int> &levels,
                                const std::vector<bool> &columns)
{
    std::vector<MailLine> lines;
    const std::vector<Text> texts = Lines(text);
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines.push_back(ReadLine(texts[i], i < levels.size() ? levels[i] : 0,
                                 i < columns.size() && columns[i]));
    return lines;
}

Text ProperAllWords(std::u16string_view text)
{
    Text out;
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size();) {
        const unicode::CodePoint cp = unicode::CodePointAt(text, i);
        unicode::AppendCodePoint(out,
                                 wordStart ? casefold::Upper(cp.value) : casefold::Lower(cp.value));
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
        const unicode::CodePoint cp = unicode::CodePointAt(text, i);
        unicode::AppendCodePoint(out, map(cp.value));
        i += cp.length;
    }
    return out;
}

Text ReflowKeeping(Text text, const std::vector<Verdict> &marks);
Text JoinKeeping(Text t, const std::vector<Verdict> &marks);

} // namespace

std::u16string CleanseText(std::u16string_view input, const CleanseOptions &options)
{
    return reference::CleanseTextWithin(input, options, ReplacementLimit(input.size()));
}

std::u16string CleanseTextWithin(std::u16string_view input, const CleanseOptions &options,
                                 std::size_t maxLength)
{
    Text text(input);
    const bool removing = options.RemoveEnabled && !options.RemoveCharacter.empty();
    // Quote levels, read when the reflow decides by them (without a
    // replacement, which may move line breaks).
    const bool levelsRead = options.Reflow && !options.ReplaceEnabled && removing &&
                            (options.QuoteMarkersOnly || options.KeepShortLines);
    const bool decided = options.Reflow && (options.KeepShortLines || levelsRead);
    std::vector<int> levels;
    if (removing) {
        levels = LevelsAndRemoval(text, options.RemoveCharacter, options.CaseSensitive,
                                  options.QuoteMarkersOnly);
        if (!options.QuoteMarkersOnly)
            text = ReplaceAll(text, options.RemoveCharacter, u"", options.CaseSensitive);
    }
    if (!levelsRead)
        levels.clear();
    // Columns: in the lines as stage 1 leaves them.
    std::vector<bool> columns;
    if (options.Reflow && options.KeepShortLines && !options.ReplaceEnabled)
        for (const Text &line : Lines(text))
            columns.push_back(HasColumns(line));
    if (options.RemoveDoubleSpaces)
        text = RepeatedWhileFound(text, u"  ", u" ");
    // Stage 3 takes the lines at the start that are empty.
    std::size_t leading = 0;
    while (StartsWith(text.substr(2 * leading), kCrLf))
        ++leading;
    levels.erase(levels.begin(), levels.begin() + std::ptrdiff_t(std::min(leading, levels.size())));
    columns.erase(columns.begin(),
                  columns.begin() + std::ptrdiff_t(std::min(leading, columns.size())));
    text = TrimLineEdges(text);
    std::vector<MailLine> surveyed = ReadLines(text, levels, columns);
    if (options.ReplaceEnabled)
        text = Replacement(text, options.ReplaceCharacter, options.WithCharacter,
                           options.CaseSensitive, maxLength);
    if (options.Reflow) {
        std::vector<Verdict> verdicts;
        const std::vector<Text> texts = Lines(text);
        if (decided)
            verdicts = Decide(options.ReplaceEnabled ? ReadLines(text, {}, {}) : surveyed, surveyed,
                              options.KeepShortLines, removing);
        else
            verdicts.assign(texts.size(), Verdict::None);
        // Keep Blank Lines: neither break next to an empty line is joined.
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            if (options.KeepBlankLines && (texts[i].empty() || texts[i + 1].empty()))
                verdicts[i] = Verdict::Keep;
        text = ReflowKeeping(text, AtBreaks(text, verdicts));
    }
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

Text ReflowKeeping(Text text, const std::vector<Verdict> &marks)
{
    for (const Token &t : kTokens)
        text = ReplaceAll(text, Text(1, t.punctuation) + u"\r\n\r\n", t.token);
    text = JoinKeeping(text, marks);
    // Restored in this order: question mark, apostrophe, double quote,
    // exclamation mark, and the period last.
    for (int k : {1, 2, 3, 4, 0})
        text = ReplaceAll(text, kTokens[k].token, Text(1, kTokens[k].punctuation) + u"\r\n\r\n");
    return text;
}

// The scan, but that the line breaks marked (at their CRs, places in the text
// as given; a join never moves what comes before it) are kept, or joined even
// after a sentence end.
Text JoinKeeping(Text t, const std::vector<Verdict> &marks)
{
    // Positions count from 1 here, as the scan is described.
    auto at = [&t](std::size_t position) { return t[position - 1]; };
    const std::size_t start = t.size();
    for (std::size_t p = start; p >= 1; --p) {
        if (at(p) != CR || p == 1)
            continue;
        const bool pair = p + 1 <= t.size() && at(p + 1) == LF;
        const Verdict mark = pair && p - 1 < marks.size() ? marks[p - 1] : Verdict::None;
        if (IsSentenceEnd(at(p - 1)) && mark != Verdict::Join)
            continue;
        if (mark == Verdict::Keep)
            continue;
        if (pair) {
            if (p + 2 >= t.size())
                continue;
            if (mark == Verdict::Join && at(p + 2) == u'\t' && p + 3 <= t.size() && at(p + 3) != CR)
                // The tab that opens the line joined goes too.
                t = t.substr(0, p - 1) + (at(p + 3) == u' ' ? u"" : u" ") + t.substr(p + 2);
            else if (at(p + 2) == u' ')
                t = t.substr(0, p - 1) + t.substr(p + 1);
            else if (at(p + 2) == u'>' && mark != Verdict::Join)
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
    const unicode::CodePoint first = unicode::CodePointAt(text, 0);
    unicode::AppendCodePoint(out, casefold::Upper(first.value));
    bool capitalise = false;
    for (std::size_t i = first.length; i < text.size();) {
        const unicode::CodePoint cp = unicode::CodePointAt(text, i);
        const char32_t c = cp.value;
        if (c == u'.' || c == LF)
            capitalise = true;
        if (capitalise && c != u' ' && c != LF)
            unicode::AppendCodePoint(out, casefold::Upper(c));
        else
            unicode::AppendCodePoint(out, casefold::Lower(c));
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
