/*
 * Runs stage 1 over text in parts: Feed passes units through the marker-removing scan or the
 * remover, each returning how much it took, and Through keeps the untaken tail in raw_ for the
 * next call. When levels are needed but markers stay, a second scan reads only levels, with its
 * own tail in levelRaw_. Finish flushes both tails as final.
 */
#include "engine/StreamedRemoval.h"

#include "engine/Pieces.h"

namespace engine
{

StreamedRemoval::StreamedRemoval(const CleanseOptions &o)
    : markersOnly_(o.QuoteMarkersOnly), levels_(NeedsLevels(o))
{
    if (!o.RemoveEnabled || o.RemoveCharacter.empty())
        return;
    // One scan serves either purpose: removing markers, or only reading levels for the decisions.
    if (o.QuoteMarkersOnly || levels_)
        quotes_.emplace(o.RemoveCharacter, o.CaseSensitive, o.QuoteMarkersOnly);
    if (!o.QuoteMarkersOnly)
        remover_.emplace(o.RemoveCharacter, o.CaseSensitive);
}

void StreamedRemoval::Feed(std::u16string_view units, std::u16string &out, LevelQueue &levels)
{
    if (quotes_ && markersOnly_)
        Through(units, raw_, [&](std::u16string_view in, bool final) {
            return quotes_->Scan(in, final, out, levels);
        });
    else if (remover_)
        Through(units, raw_, [&](std::u16string_view in, bool final) {
            return remover_->Remove(in, final, out);
        });
    else
        out.append(units);
    if (quotes_ && !markersOnly_)
        Through(units, levelRaw_, [&](std::u16string_view in, bool final) {
            std::u16string none;
            // Its output is discarded; only the levels it pushes matter.
            return quotes_->Scan(in, final, none, levels);
        });
    // Levels the scans pushed are dropped when the decisions do not need them.
    if (!levels_)
        levels.Clear();
}

void StreamedRemoval::Finish(std::u16string &out, LevelQueue &levels)
{
    if (quotes_ && markersOnly_)
        quotes_->Scan(raw_, true, out, levels);
    else if (remover_)
        remover_->Remove(raw_, true, out);
    if (quotes_ && !markersOnly_) {
        std::u16string none;
        quotes_->Scan(levelRaw_, true, none, levels);
    }
    // Swapping with a temporary frees the buffers' memory, not just their contents.
    std::u16string().swap(raw_);
    std::u16string().swap(levelRaw_);
    if (!levels_)
        levels.Clear();
}

} // namespace engine
