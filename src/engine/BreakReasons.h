// Why the reflow kept or joined a line break: the decisions of the mail
// options (ShortLines.h) handed to the join scan, and what the scan did, for
// `cleanse --explain`. Not part of the engine's interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine
{

// The first group keeps the break, the second joins it; the last are the join
// scan's own rules.
enum class Reason : std::uint8_t {
    None, // not decided by the mail options: the join scan's own rules decide
    BlankLine,
    KeptBlock,
    QuoteLevel,
    OwnLine,
    RuleLine,
    Columns,
    LongWords,
    Code,
    Comment,
    Indented,
    QuotedLine,
    ColonBeforeCapital,
    SentenceEndNotFull,
    NotFull,
    LongLine,
    NoWidth,
    Full,
    OwnMargin,
    Fragment,
    CommentTail,
    Attribution,
    CommaGoesOn,
    WideLineGoesOn,
    ScanSentenceEnd,
    ScanQuotedLine,
    ScanTextEnd,
    ScanTextStart,
    ScanParagraphEnd,
    ScanJoined,
};

inline bool Joins(Reason reason)
{
    return reason == Reason::Full || reason == Reason::OwnMargin || reason == Reason::Fragment ||
           reason == Reason::CommentTail || reason == Reason::Attribution ||
           reason == Reason::CommaGoesOn || reason == Reason::WideLineGoesOn ||
           reason == Reason::ScanJoined;
}

inline constexpr std::size_t kWidthFieldMax = 4095;

struct Decision {
    Reason reason = Reason::None;
    std::uint16_t width = 0; // the width that decided, when one did (up to kWidthFieldMax)
};

// A decision at its place: the CR of the line break in the text the scan gets.
struct PlacedDecision {
    std::uint64_t at : 44;
    std::uint64_t reason : 8;
    std::uint64_t width : 12;

    PlacedDecision(std::size_t place, Decision d)
        : at(place), reason(std::uint8_t(d.reason)), width(d.width)
    {
    }
    Reason Why() const { return Reason(reason); }
};

// What the join scan did at a line break, for `cleanse --explain`: at, the
// place of its CR in the text the scan got; out, the place in the result
// where the line break stayed or where the lines were joined (for the scan,
// an index in its buffer; once the result is final, an index in the result).
struct BreakNote {
    std::size_t at = 0;
    std::size_t out = 0;
    Reason reason = Reason::None;
    std::uint16_t width = 0;
};

// The tag that `cleanse --explain` writes for a decision, such as
// "[kept: list item]" or "[joined: full at W=72]".
std::u16string ReasonTag(Reason reason, std::size_t width);

} // namespace engine
