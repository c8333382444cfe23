// Where a text may be cut into pieces that the engine's commands run on one by
// one (Pieces.h): the command line's pieces, and a long text's in the engine.
#pragma once

#include "engine/CaseFold.h"
#include "engine/TextScan.h"

#include <cstddef>
#include <string_view>

namespace engine
{

// Whether a cut between the two units would split a surrogate pair.
inline bool SplitsPair(char16_t before, char16_t after)
{
    return unicode::IsHighSurrogate(before) && unicode::IsLowSurrogate(after);
}

// A cut of the cleansed (or paragraph-formatted) text before p[c], with the
// removal of stage 1 already done, is safe when the units x y z at c-1, c, c+1
// keep every rule on one side:
// - x, y not spaces: runs of spaces and the spaces at line edges stay whole;
// - x, y not CR: no line break is split, the join of a CR never needs to see
//   past the piece's end except through `following`, and the CR of the next
//   piece never stands first (where it would count as the text's start);
// - y, z not spaces: stages 2 to 7 and the joins leave them as they are, so
//   they can stand for what follows when the joins look two units ahead (and
//   count the units after a CR). z may be the CR of a line break that a unit
//   other than a space or CR follows, and y not a sentence end (which would
//   become a token before it): the joins read the unit two ahead only after a
//   CR, and what follows them still counts at least as many units. (So a file
//   of one-letter lines is cut too.)
// - y not "#", and not "~" after "~": no token (typed, or made of a sentence
//   end and its line breaks) spans the cut, and no space that a join leaves at
//   the piece's end meets a "#~2~#" at the next one's start.
inline bool IsTextCut(std::u16string_view p, std::size_t c)
{
    const char16_t x = p[c - 1];
    const char16_t y = p[c];
    const char16_t z = p[c + 1];
    if (x == u' ' || x == CR || x == u'~' || y == u' ' || y == CR || y == u'#' || y == u'~' ||
        z == u' ' || SplitsPair(x, y))
        return false;
    if (z != CR)
        return true;
    return TokenKindOf(y) < 0 && c + 3 < p.size() && p[c + 2] == LF && p[c + 3] != u' ' &&
           p[c + 3] != CR;
}

// A space or a unit of a line break.
inline bool IsBlankUnit(char16_t c)
{
    return c == u' ' || c == CR || c == LF;
}

// A cut inside a run of empty lines, with two line breaks on each side, when
// the reflow keeps every line break next to an empty line (Keep Blank Lines,
// Keep Short Lines) and a line with text follows: such a run is the same text
// in any pieces.
inline bool IsBlankRunCut(std::u16string_view p, std::size_t c)
{
    if (c < 4 || c + 4 > p.size())
        return false;
    for (std::size_t k = c - 4; k < c + 4; k += 2)
        if (p[k] != CR || p[k + 1] != LF)
            return false;
    return true;
}

// Whether the run of spaces that p[e] ends is kept when paragraphs are
// formatted: every space of a run goes before a line break (CR LF), and a CR
// at p's end may begin one. (A kept run may still lose its last space to the
// "#~2~#" after it.)
inline bool KeepsSpacesBefore(std::u16string_view p, std::size_t e)
{
    return p[e] != CR || (e + 1 < p.size() && p[e + 1] != LF);
}

// A cut of the paragraph-formatted text inside a run of spaces, with two on
// each side, is safe when the run is kept (KeepsSpacesBefore) and stands after
// a unit other than a CR or LF (spaces after a line break go, as do those that
// begin the text): the pieces then keep every space of it, and no rule reads
// across two spaces but the joins, which are given them as `following`. The
// caller checks the run's two ends.
inline bool IsSpaceRunCut(std::u16string_view p, std::size_t c)
{
    return c >= 2 && c + 2 <= p.size() && p[c - 2] == u' ' && p[c - 1] == u' ' && p[c] == u' ' &&
           p[c + 1] == u' ';
}

// A cut of a case conversion before p[c] is safe when the four units before it
// hold no space: the word fixes all begin with a space, so none spans the cut
// or reaches one after it. Whether a sentence or a word starts after the cut
// depends on the unit before it alone, which the next piece is given in front.
inline bool IsCaseCut(std::u16string_view p, std::size_t c)
{
    if (SplitsPair(p[c - 1], p[c]))
        return false;
    for (std::size_t k = 1; k <= 4 && k <= c; ++k)
        if (p[c - k] == u' ')
            return false;
    return true;
}

} // namespace engine
