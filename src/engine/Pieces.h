// The engine's commands on a piece of a longer text, in place, for TextFilter.
// The whole-text functions of Engine.h are these on a piece that is the whole
// text. Not part of the engine's interface.
#pragma once

#include "Engine.h"
#include "ShortLines.h"
#include "TextScan.h"

#include <string>
#include <vector>

namespace engine
{

// Keep Short Lines over a text in pieces: the whole text's wrap width, and
// what each piece hands the next.
struct ShortLinesPass {
    std::size_t width = kNoWrapWidth;
    LineState lines;
    // A whole text whose staying breaks were found with its width: taken as
    // they are.
    bool decided = false;
    std::vector<bool> stays;
};

// CleanseText without its stage 1 (done before, over the text as it arrives)
// and without stage 8 (a replacement is never run on pieces). The result is
// text[start, end), start returned. shortLines: with Keep Short Lines (and
// Reflow), the pieces then ending where ShortLines.h says.
std::size_t CleansePiece(std::u16string &text, const CleanseOptions &options,
                         const PieceEdges &edges, ShortLinesPass *shortLines);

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
