#include "Explain.h"

#include "TextScan.h"

namespace engine
{
namespace
{

std::u16string Number(std::size_t n)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return digits;
}

} // namespace

std::u16string ReasonTag(Reason reason, std::size_t width)
{
    const std::u16string atWidth = width != 0 ? u" at W=" + Number(width) : u"";
    std::u16string words;
    switch (reason) {
    case Reason::None:
    case Reason::ScanJoined:
        words = u"joined: wrapped line";
        break;
    case Reason::BlankLine:
        words = u"kept: blank line";
        break;
    case Reason::KeptBlock:
        words = u"kept: signature or patch";
        break;
    case Reason::QuoteLevel:
        words = u"kept: quote level changes";
        break;
    case Reason::OwnLine:
        words = u"kept: list item or tag";
        break;
    case Reason::RuleLine:
        words = u"kept: rule";
        break;
    case Reason::Columns:
        words = u"kept: columns";
        break;
    case Reason::Code:
        words = u"kept: code";
        break;
    case Reason::QuotedLine:
    case Reason::ScanQuotedLine:
        words = u"kept: quoted line";
        break;
    case Reason::ColonBeforeCapital:
        words = u"kept: colon before a capital";
        break;
    case Reason::SentenceEndNotFull:
        words = u"kept: sentence end, not full" + atWidth;
        break;
    case Reason::NotFull:
        words = u"kept: not full" + atWidth;
        break;
    case Reason::LongLine:
        words = u"kept: long line";
        break;
    case Reason::NoWidth:
        words = u"kept: no wrap width";
        break;
    case Reason::Full:
        words = u"joined: full" + atWidth;
        break;
    case Reason::OwnMargin:
        words = u"joined: paragraph's own margin " + Number(width);
        break;
    case Reason::Fragment:
        words = u"joined: fragment of a rewrapped quote";
        break;
    case Reason::ScanSentenceEnd:
        words = u"kept: sentence end";
        break;
    case Reason::ScanTextEnd:
        words = u"kept: end of text";
        break;
    case Reason::ScanTextStart:
        words = u"kept: start of text";
        break;
    case Reason::ScanParagraphEnd:
        words = u"kept: paragraph end";
        break;
    }
    return std::u16string(1, kTagMark) + u"[" + words + u"]";
}

// The result is the text the reflow got with some line breaks gone (each
// joined one taken out or made a space) and some spaces gone (those that came
// to stand beside a line break); a typed token comes back as its punctuation
// and line breaks, unit for unit. So the two are read side by side from the
// start, and each line break of the text finds its place in the result.
void AppendExplained(std::u16string_view before, std::u16string_view result,
                     const std::vector<PlacedDecision> &record, std::u16string &out)
{
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t r = record.size(); // record holds the last break first
    const std::size_t n = before.size();
    const std::size_t m = result.size();
    while (i < n) {
        if (before[i] == CR && i + 1 < n && before[i + 1] == LF) {
            while (r > 0 && record[r - 1].at < i)
                --r;
            const bool noted = r > 0 && record[r - 1].at == i;
            const bool resultBreak = j + 1 < m && result[j] == CR && result[j + 1] == LF;
            bool kept = resultBreak;
            if (noted) {
                const PlacedDecision d = record[--r];
                kept = !Joins(d.Why());
                out += ReasonTag(d.Why(), d.width);
            }
            if (kept && resultBreak) {
                out += u"\r\n";
                j += 2;
            }
            i += 2;
            continue;
        }
        if (j < m && before[i] == result[j]) {
            out += result[j++];
            ++i;
        } else if (before[i] == u' ') {
            ++i;
        } else if (j < m && result[j] == u' ') {
            out += result[j++];
        } else {
            if (j < m)
                out += result[j++];
            ++i;
        }
    }
    out.append(result.substr(j));
}

} // namespace engine
