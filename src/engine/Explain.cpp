/*
 * Builds the tags that name why a line break was kept or joined, puts them into a reflowed result
 * at the places its notes give, and takes them out again. Each tag is kTagMark, "[", a fixed
 * phrase for the reason, sometimes with a width, and "]"; WithoutTags looks for that same shape to
 * strip it.
 */
#include "engine/Explain.h"

#include <algorithm>

namespace engine
{
namespace
{

// Writes n in decimal by putting each last digit in front: 305 gives "5", "05", then "305". The do
// loop makes 0 give "0".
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
    // A width of zero adds nothing: NotFull with width 72 gives "⏎[kept: not full at W=72]", and
    // with width 0 gives "⏎[kept: not full]".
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
    case Reason::LongWords:
        words = u"kept: a column of long words";
        break;
    case Reason::Code:
        words = u"kept: code";
        break;
    case Reason::Comment:
        words = u"kept: comment";
        break;
    case Reason::Indented:
        words = u"kept: indented with a tab";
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
        // Here the width is written even when it is zero, and without the " at W=" prefix.
        words = u"joined: paragraph's own margin " + Number(width);
        break;
    case Reason::Fragment:
        words = u"joined: fragment of a rewrapped line";
        break;
    case Reason::Attribution:
        words = u"joined: attribution broken in two";
        break;
    case Reason::CommentTail:
        words = u"joined: broken comment line" + atWidth;
        break;
    case Reason::CommaGoesOn:
        words = u"joined: comma, the sentence goes on";
        break;
    case Reason::WideLineGoesOn:
        words = u"joined: 60 units or more, the sentence goes on";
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

std::u16string WithoutTags(std::u16string_view explained)
{
    std::u16string out;
    for (std::size_t i = 0; i < explained.size(); ++i) {
        // Only a mark followed by "[" starts a tag; a mark on its own is copied. No phrase holds
        // "]", so the search stops at the tag's own end, and the loop's increment steps past it.
        if (explained[i] == kTagMark && i + 1 < explained.size() && explained[i + 1] == u'[') {
            i = explained.find(u']', i);
            continue;
        }
        out += explained[i];
    }
    return out;
}

void AppendExplained(std::u16string_view result, const std::vector<BreakNote> &notes,
                     std::u16string &out)
{
    std::size_t from = 0;
    // The notes come from the last line break to the first.
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
        // Clamping keeps the copies in order and within result even when a note's place is behind
        // the last one or past the end. For example, result "ab\r\ncd" with a note at 2 gives
        // "ab⏎[...]\r\ncd".
        const std::size_t at = std::clamp(note->out, from, result.size());
        out.append(result.substr(from, at - from));
        out += ReasonTag(note->reason, note->width);
        from = at;
    }
    // Whatever follows the last break is copied whole.
    out.append(result.substr(from));
}

} // namespace engine
