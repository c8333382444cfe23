#include "engine/QuoteLevels.h"

#include "engine/CaseFold.h"

#include <algorithm>

namespace engine
{
namespace
{

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

Level Deeper(Level level)
{
    return level == kDeepestLevel ? level : Level(level + 1);
}

} // namespace

QuoteScan::QuoteScan(std::u16string_view marker, bool caseSensitive, bool quoteMarkersOnly)
    : marker_(marker), caseSensitive_(caseSensitive), removing_(quoteMarkersOnly),
      prefixes_(quoteMarkersOnly && !marker.empty()),
      single_(marker.size() == 1 && (caseSensitive || casefold::IsFoldUnique(marker[0]))),
      markerAtCR_(!marker.empty() && marker[0] == CR)
{
}

bool QuoteScan::IsOccurrence(const char16_t *s) const
{
    if (single_)
        return s[0] == marker_[0];
    const std::u16string_view window(s, marker_.size());
    return caseSensitive_ ? window == marker_ : casefold::CaseBlindEqual(window, marker_);
}

std::size_t QuoteScan::PrefixAt(const char16_t *s, std::size_t n, std::size_t at, bool final) const
{
    // What follows a prefix: a space, the line's end or the text's end.
    const auto endsPrefix = [&](std::size_t i) -> int {
        if (i >= n)
            return final ? 1 : -1;
        if (s[i] == u' ')
            return 1;
        if (s[i] != CR)
            return 0;
        if (i + 1 >= n)
            return final ? 0 : -1;
        return s[i + 1] == LF ? 1 : 0;
    };
    if (at >= n)
        return final ? 0 : npos;
    if (s[at] != u'|' && !IsAsciiLetter(s[at]))
        return 0;
    if (s[at] == u'|') {
        const int e = endsPrefix(at + 1);
        return e < 0 ? npos : e > 0 ? 1 : 0;
    }
    const std::size_t stop = std::min(n, at + kLongestCiteWord);
    std::size_t i = at + 1;
    while (i < stop && IsAsciiLetter(s[i]))
        ++i;
    if (i >= n)
        return final ? 0 : npos;
    if (s[i] != u'>')
        return 0;
    const int e = endsPrefix(i + 1);
    return e < 0 ? npos : e > 0 ? i + 1 - at : 0;
}

// Whether the line that begins at s[at] opens plainly: with no marker, space,
// tab or prefix, and not empty, so that the steps of its opening would hand on
// level 0 and go on to its text (and would not wait for more units).
bool QuoteScan::OpensPlainly(const char16_t *s, std::size_t n, std::size_t at, bool final) const
{
    if (n - at <= std::max<std::size_t>(marker_.size(), 1))
        return false;
    if (s[at] == u' ' || s[at] == u'\t' || s[at] == CR ||
        (!marker_.empty() && IsOccurrence(s + at)))
        return false;
    return !prefixes_ || PrefixAt(s, n, at, final) == 0;
}

// The oldest held line is written out: without its prefix when it continues
// a column of the same prefix from the line before or into the line after.
void QuoteScan::SettleOldest(bool nextSame, std::u16string &out, LevelQueue &levels)
{
    const Held line = held_.front();
    const std::size_t end = held_.size() > 1 ? held_[1].start : hold_.size();
    const std::u16string_view prefix(hold_.data() + line.prefixAt, line.prefixLength);
    const bool quoted =
        line.candidate && (nextSame || (beforeCandidate_ && beforePrefix_ == prefix));
    if (quoted) {
        out.append(hold_, 0, line.prefixAt);
        out.append(hold_, line.prefixAt + line.prefixLength,
                   end - line.prefixAt - line.prefixLength);
    } else {
        out.append(hold_, 0, end);
    }
    beforeCandidate_ = line.candidate && line.ended;
    beforePrefix_.assign(prefix);
    levels.Push(quoted ? Deeper(line.markers) : line.markers);
    hold_.erase(0, end);
    held_.erase(held_.begin());
    for (Held &h : held_) {
        h.start -= end;
        h.prefixAt -= end;
    }
}

// The line being read turned out not prefixed: the line before it (held) and
// it are written out, and the rest of it goes straight on.
void QuoteScan::SettleAll(std::u16string &out, LevelQueue &levels)
{
    while (!held_.empty()) {
        bool nextSame = false;
        if (held_.size() > 1) {
            const Held &next = held_[1];
            nextSame =
                next.candidate &&
                std::u16string_view(hold_.data() + next.prefixAt, next.prefixLength) ==
                    std::u16string_view(hold_.data() + held_[0].prefixAt, held_[0].prefixLength);
        }
        SettleOldest(nextSame, out, levels);
    }
}

void QuoteScan::EndOpening(bool lineEnds, std::u16string &out)
{
    if (removing_ && !(lineEnds && markers_ > 0))
        Sink(out).append(opening_.units);
    opening_ = HeldOpening();
}

std::size_t QuoteScan::Scan(std::u16string_view input, bool final, std::u16string &out,
                            LevelQueue &levels)
{
    const char16_t *s = input.data();
    const std::size_t n = input.size();
    const std::size_t m = marker_.size();
    std::size_t read = 0;
    for (;;) {
        switch (state_) {
        case State::Opening:
            if (read >= n) {
                if (!final)
                    return n;
                // The text ends in a line's opening.
                SettleAll(out, levels);
                EndOpening(true, out);
                levels.Push(markers_);
                return n;
            }
            if (s[read] == CR && held_.empty() && !markerAtCR_) {
                // A run of empty lines, taken at once: each would go through
                // the states below only to hand on its level and its line
                // break. (Not where the steps below would wait for more units
                // to see a marker.)
                const std::size_t room = std::max<std::size_t>(m, 1);
                std::size_t end = read;
                while (n - end > room && s[end] == CR && s[end + 1] == LF)
                    end += 2;
                if (end != read) {
                    EndOpening(true, out);
                    const std::size_t lines = (end - read) / 2;
                    levels.Push(markers_);
                    levels.Push(0, lines - 1);
                    if (removing_)
                        out.append(s + read, end - read);
                    read = end;
                    beforeCandidate_ = false;
                    markers_ = 0;
                    lineStart_ = 0;
                    continue;
                }
            }
            if (m > 0) {
                // The unit after a marker shows whether it is one: ">=" is
                // an operator, not a quote.
                if (n - read <= m && !final)
                    return read;
                if (n - read >= m && IsOccurrence(s + read) &&
                    (n - read == m || s[read + m] != u'=')) {
                    read += m;
                    markers_ = Deeper(markers_);
                    continue;
                }
            }
            // Indentation, of spaces or tabs, may come before the markers.
            if (s[read] == u' ' || s[read] == u'\t') {
                if (removing_ && !opening_.full && opening_.units.size() < kHeldOpening) {
                    opening_.units.push_back(s[read]);
                } else if (removing_) {
                    Sink(out).append(opening_.units);
                    opening_.units.clear();
                    opening_.full = true;
                    Sink(out).push_back(s[read]);
                }
                ++read;
                continue;
            }
            if (s[read] == CR && read + 1 >= n && !final)
                return read;
            EndOpening(s[read] == CR && read + 1 < n && s[read + 1] == LF, out);
            if (prefixes_) {
                state_ = State::Prefix;
            } else {
                // A line's level is handed on as soon as it is known.
                levels.Push(markers_);
                state_ = State::Body;
            }
            continue;
        case State::Prefix: {
            const std::size_t length = PrefixAt(s, n, read, final);
            if (length == npos)
                return read;
            if (length == 0) {
                SettleAll(out, levels);
                levels.Push(markers_);
                state_ = State::Body;
                continue;
            }
            Held line;
            line.start = held_.empty() ? 0 : lineStart_;
            line.prefixAt = hold_.size();
            line.prefixLength = length;
            line.markers = markers_;
            line.bar = s[read] == u'|';
            held_.push_back(line);
            collected_ = 0;
            state_ = State::Collect;
            continue;
        }
        case State::Collect: {
            Held &line = held_.back();
            const std::size_t c = FindUnit(s, n, read, CR);
            const std::size_t stop = std::min(c, n);
            // A "|" column is prose: a further "|" makes the line a table row.
            if (line.bar && line.candidate) {
                const std::size_t from = collected_ == 0 ? read + 1 : read;
                if (from < stop && std::find(s + from, s + stop, u'|') != s + stop)
                    line.candidate = false;
            }
            collected_ += stop - read;
            if (collected_ > kLongestPrefixedLine)
                line.candidate = false;
            hold_.append(s + read, stop - read);
            read = stop;
            if (!line.candidate) {
                SettleAll(out, levels);
                state_ = State::Body;
                continue;
            }
            if (read >= n) {
                if (!final)
                    return n;
                held_.back().ended = true;
                SettleAll(out, levels);
                return n;
            }
            // s[read] is a CR.
            if (read + 1 >= n && !final)
                return read;
            if (read + 1 < n && s[read + 1] == LF) {
                hold_.append(s + read, 2);
                read += 2;
                line.ended = true;
                // The line before it is settled now that this one shows its prefix.
                if (held_.size() > 1) {
                    const Held &older = held_[0];
                    SettleOldest(
                        std::u16string_view(hold_.data() + older.prefixAt, older.prefixLength) ==
                            std::u16string_view(hold_.data() + line.prefixAt, line.prefixLength),
                        out, levels);
                }
                markers_ = 0;
                lineStart_ = hold_.size();
                state_ = State::Opening;
                continue;
            }
            hold_.push_back(CR);
            ++read;
            ++collected_;
            continue;
        }
        case State::Body: {
            // The lines after it that open plainly go through here too, with
            // one append for them all: most lines of most texts.
            const std::size_t from = read;
            std::size_t plainLines = 0;
            std::size_t c = FindPair(s, n, read, CR, LF);
            for (; c < n && OpensPlainly(s, n, c + 2, final); c = FindPair(s, n, read, CR, LF)) {
                read = c + 2;
                ++plainLines;
            }
            levels.Push(0, plainLines);
            if (c >= n) {
                // Up to a CR at the end, which may begin a line break.
                const std::size_t keep = (!final && n > read && s[n - 1] == CR) ? n - 1 : n;
                if (removing_)
                    out.append(s + from, keep - from);
                read = keep;
                if (!final)
                    return read;
                return n;
            }
            if (removing_)
                out.append(s + from, c + 2 - from);
            read = c + 2;
            beforeCandidate_ = false;
            markers_ = 0;
            lineStart_ = 0;
            state_ = State::Opening;
            continue;
        }
        }
    }
}

} // namespace engine
