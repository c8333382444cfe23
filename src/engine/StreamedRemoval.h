// Cleanse stage 1 over a text that comes in parts of any size, for
// TextFilter: the Remove text taken out (with Quote Markers Only, the quote
// markers that open lines), and each line's quote level read when the mail
// options' decisions need it. Made without options, it passes the units on as
// they are. Not part of the engine's interface.
#pragma once

#include "engine/Engine.h"
#include "engine/QuoteLevels.h"
#include "engine/TextScan.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class StreamedRemoval
{
  public:
    StreamedRemoval() = default;
    explicit StreamedRemoval(const CleanseOptions &options);

    // Appends to out what of units is through stage 1 (an occurrence that
    // units may end in the middle waits for the next), and to levels the
    // levels of the lines it settles.
    void Feed(std::u16string_view units, std::u16string &out, LevelQueue &levels);
    // The end of the text: the rest goes through.
    void Finish(std::u16string &out, LevelQueue &levels);

  private:
    // Runs a step over what it left last time followed by units.
    template <typename Step>
    static void Through(std::u16string_view units, std::u16string &left, Step step)
    {
        if (left.empty()) {
            const std::size_t taken = step(units, false);
            left.assign(units.substr(taken));
        } else {
            left.append(units);
            left.erase(0, step(left, false));
        }
    }

    std::optional<Remover> remover_;
    std::optional<QuoteScan> quotes_; // Quote Markers Only, or the levels
    bool markersOnly_ = false;        // quotes_ removes the markers
    bool levels_ = false;             // the levels are kept for the decisions
    std::u16string raw_;              // units not yet through stage 1: an occurrence may go on
    std::u16string levelRaw_;         // units not yet through the scan that only reads levels
};

} // namespace engine
