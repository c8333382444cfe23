// A long run of empty lines at the end of the text that waits for a cut,
// while it may still end the text, held as a count of line breaks (CR LF)
// that stand after the text (which keeps two of them in front): memory stays
// bounded whatever its length. For TextFilter, where runs of empty lines are
// cut (CleanseCuts) only where a line with text follows them. Not part of the
// engine's interface.
#pragma once

#include "engine/PieceCuts.h"
#include "engine/TextScan.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace engine
{

class HeldBlankLines
{
  public:
    bool Holding() const { return pairs_ > 0; }

    // Holds the run of empty lines that ends text when it is long. Returns
    // the place from which the cuts are to be tried again (between the two
    // line breaks kept in front and those put back later), npos when nothing
    // is held.
    std::size_t Hold(std::u16string &text, std::size_t pieceUnits)
    {
        if (pairs_ > 0)
            return npos;
        const std::size_t n = text.size();
        std::size_t pairs = 0;
        while (2 * pairs + 2 <= n && text[n - 2 * pairs - 2] == CR && text[n - 2 * pairs - 1] == LF)
            ++pairs;
        if (pairs < 3 || 2 * pairs < pieceUnits)
            return npos;
        pairs_ = pairs - 2;
        text.resize(n - 2 * pairs_);
        from_ = text.size();
        return from_ > 8 ? from_ - 8 : 0;
    }

    // What came after the held line breaks (text from where they were held):
    // more of them are counted; anything else follows them, and those held
    // are put back in front of it, a piece at a time when a line with text
    // comes, each followed by runWithText() (a run is cut only where text
    // follows it). Returns whether there is anything to run. atEnd: nothing
    // more comes.
    template <typename RunWithText>
    bool Release(std::u16string &text, bool atEnd, std::size_t pieceUnits, RunWithText runWithText)
    {
        const std::size_t from = from_;
        std::size_t k = from;
        while (k + 1 < text.size() && text[k] == CR && text[k + 1] == LF)
            k += 2;
        pairs_ += (k - from) / 2;
        text.erase(from, k - from);
        if (text.size() == from || (!atEnd && text.size() == from + 1 && text[from] == CR))
            return false; // only line breaks (and maybe the CR of the next)
        std::u16string after = text.substr(from);
        text.resize(from);
        const bool withText =
            std::any_of(after.begin(), after.end(), [](char16_t c) { return !IsBlankUnit(c); });
        const std::size_t step = withText ? std::max<std::size_t>(pieceUnits, 8) / 2 : pairs_;
        while (pairs_ > 0) {
            const std::size_t pairs = std::min(step, pairs_);
            const std::size_t at = text.size();
            text.resize(at + 2 * pairs);
            // One line break, then what is written so far copied after itself.
            text[at] = CR;
            text[at + 1] = LF;
            for (std::size_t done = 2; done < 2 * pairs; done *= 2)
                text.copy(text.data() + at + done, std::min(done, 2 * pairs - done), at);
            pairs_ -= pairs;
            if (withText)
                runWithText();
        }
        text += after;
        return true;
    }

    // The text ended: what is still held goes, as the line breaks that end a
    // text do.
    void Drop() { pairs_ = 0; }

  private:
    std::size_t pairs_ = 0; // line breaks held after the text
    std::size_t from_ = 0;  // the text's size when they were held
};

} // namespace engine
