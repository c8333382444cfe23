// The engine's commands on a piece of a longer text, in place, for TextFilter.
// The whole-text functions of Engine.h are these on a piece that is the whole
// text. Not part of the engine's interface.
#pragma once

#include "engine/Engine.h"
#include "engine/ShortLines.h"
#include "engine/TextScan.h"

#include <deque>
#include <string>
#include <vector>

namespace engine
{

// The mail options' decisions for the line breaks of a piece, and, for
// `cleanse --explain`, where the scan notes what it did at each.
struct PieceBreaks {
    const std::vector<PlacedDecision> *decisions = nullptr;
    std::vector<BreakNote> *record = nullptr; // places in the piece's result
};

// CleanseText without its stage 1 (done before, over the text as it arrives)
// and without stage 8 (a replacement is never run on pieces), for options
// that need no decisions (NeedsDecisions). The result is text[start, end),
// start returned.
std::size_t CleansePiece(std::u16string &text, const CleanseOptions &options,
                         const PieceEdges &edges, std::vector<BreakNote> *record = nullptr);

// Stages 9 and 10 on a piece that stages 1 to 7 have been through, with the
// decisions for its line breaks.
std::size_t ReflowPiece(std::u16string &text, const CleanseOptions &options,
                        const PieceEdges &edges, const PieceBreaks &breaks);

// A text through cleanse stages 1 to 7, with what the mail options' decisions
// read on the way: each line's quote level (when NeedsLevels) and the places of
// the runs of spaces that stood inside lines (with Keep Short Lines).
struct MailText {
    std::u16string text;
    LevelQueue levels;
    std::vector<std::size_t> gaps;
    bool mayHoldTokens = false;
};
MailText ThroughStage7(std::u16string_view input, const CleanseOptions &options);

// The wrap widths that Keep Short Lines finds in a text (for tests).
DecideRules SurveyText(std::u16string_view input, const CleanseOptions &options);

// CleanseTextWithin; with explain, each line break that the reflow kept or
// joined is tagged (Explain.h).
std::u16string CleanseWhole(std::u16string_view input, const CleanseOptions &options,
                            std::size_t maxLength, bool explain);

// The line breaks that stage 3 takes from the start of the text.
std::size_t LeadingLineBreaks(std::u16string_view text);

// Whether the reflow needs the mail options' decisions: Keep Short Lines, or
// the quote levels (read when Quote Markers Only or Keep Short Lines removes
// markers, without a replacement, which may move line breaks).
bool NeedsDecisions(const CleanseOptions &options);
// Whether every line break next to an empty line stays: Reflow off, Keep Blank
// Lines or Keep Short Lines.
bool KeepsBreaksAtBlankLines(const CleanseOptions &options);
bool NeedsLevels(const CleanseOptions &options);

// FormatParagraphs, numbers already in 0..10.
void FormatParagraphsPiece(std::u16string &text, int blankLines, int indent,
                           const PieceEdges &edges);

// FormatParagraphs on a whole text, run on pieces of about pieceUnits units
// (cut where PieceCuts.h allows; a stretch without such a place goes whole).
inline constexpr std::size_t kParagraphPieceUnits = std::size_t(16) << 10;
std::u16string FormatParagraphsInPieces(std::u16string_view text, int blankLines, int indent,
                                        std::size_t pieceUnits);

// ChangeCase and ConvertCase in place (both keep the text's length).
void ChangeCaseInPlace(std::u16string &text);
void ConvertCaseInPlace(std::u16string &text, CaseMode mode);

} // namespace engine
