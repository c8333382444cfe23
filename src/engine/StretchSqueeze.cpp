#include "engine/StretchSqueeze.h"

namespace engine
{

// In the text:
// - line breaks that begin the text go (stage 3);
// - elsewhere, a stretch of spaces and line breaks (CR LF) holding a line
//   break loses all its spaces to stages 5 and 6; with rules_.breaks, the
//   joins then leave every line break after its second and before its last
//   to go (or become a space that goes with it), so four line breaks give
//   what more give;
// - with rules_.spaces, a run of spaces alone gives what two give (three,
//   when runs of three mark columns).
// Each squeeze looks only at what came since the last one, from the start of
// a stretch that the end of the text may have cut short (or a CR there that
// may begin a line break).
StretchSqueeze::Result StretchSqueeze::Squeeze(std::u16string &text, bool atStart,
                                               LevelQueue &levels)
{
    Result result;
    char16_t *s = text.data();
    const std::size_t n = text.size();
    const auto isBreak = [&](std::size_t i) { return i + 1 < n && s[i] == CR && s[i + 1] == LF; };
    std::size_t read = from_;
    std::size_t write = from_;
    if (atStart && read == 0) {
        while (isBreak(read))
            read += 2;
        // Those lines' levels go with them, as they do when the piece runs.
        levels.Drop(read / 2);
        result.fromTextStart = true;
    }
    std::size_t changed = read > write ? write : npos;
    std::size_t lastStretch = npos; // where the last stretch went, while only a CR follows it
    std::size_t lines = lines_;     // line breaks (CR LF) in s[0, write)
    std::size_t linesAtLastStretch = lines;
    // Four line breaks in place of a stretch of more.
    const auto writeFourBreaks = [&] {
        changed = std::min(changed, write);
        for (int k = 0; k < 4; ++k) {
            s[write++] = CR;
            s[write++] = LF;
        }
    };
    while (read < n) {
        if (s[read] != u' ' && !isBreak(read)) {
            if (read + 1 < n || s[read] != CR)
                lastStretch = npos;
            s[write++] = s[read++];
            continue;
        }
        lastStretch = write;
        linesAtLastStretch = lines;
        // A stretch: count its line breaks and spaces. One that begins the
        // text (after the line breaks above) stays as it is: the text's
        // first line break after its first spaces is kept.
        const std::size_t begin = read;
        const bool stretchAtStart = atStart && write == 0;
        std::size_t breaks = 0;
        while (read < n && (s[read] == u' ' || isBreak(read))) {
            if (s[read] == u' ') {
                ++read;
            } else {
                ++breaks;
                read += 2;
            }
        }
        const std::size_t spaces = read - begin - 2 * breaks;
        if (stretchAtStart && rules_.paragraphs && breaks > 4) {
            // Its first spaces go, and then the spaces around its line
            // breaks; the line breaks they kept from going are joined
            // after the text's first as elsewhere: one space and four
            // line breaks give what the stretch gives.
            changed = std::min(changed, write);
            s[write++] = u' ';
            writeFourBreaks();
            breaks = 4;
        } else if (stretchAtStart) {
            MoveUnits(s + write, s + begin, read - begin);
            write += read - begin;
        } else if (rules_.breaks && breaks > 4) {
            writeFourBreaks();
            // The empty lines after the stretch's first line break go.
            levels.Erase(lines + 1, breaks - 4);
            breaks = 4;
        } else if (rules_.spaces && breaks == 0 && spaces > rules_.keptSpaces) {
            changed = std::min(changed, write);
            for (std::size_t k = 0; k < rules_.keptSpaces; ++k)
                s[write++] = u' ';
        } else {
            MoveUnits(s + write, s + begin, read - begin);
            write += read - begin;
        }
        lines += breaks;
    }
    text.resize(write);
    result.changed = changed;
    if (lastStretch != npos) {
        from_ = lastStretch;
        lines_ = linesAtLastStretch;
    } else {
        from_ = write > 0 && s[write - 1] == CR ? write - 1 : write;
        lines_ = lines;
    }
    squeezedTo_ = text.size();
    return result;
}

} // namespace engine
