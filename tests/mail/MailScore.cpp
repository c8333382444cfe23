/*
 * Scores a cleaned mail message against its ideal version, word by word. Tokenize splits each text
 * into words, each tagged with the separator after it, and Lcs aligns the ideal's words with the
 * input's and the output's. ScoreMessage judges each gap between ideal words: whether the output
 * breaks there as the ideal does, how many input line breaks were decisions, and which characters
 * were lost or added between aligned words. DescribeGap, ExplainedGaps and GapRules turn a wrong
 * gap into readable text and collect the tags written into an annotated text over a gap's output
 * words.
 */
#include "MailScore.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace mailscore
{

namespace
{

// Only ASCII whitespace counts; bytes at or above 0x80 never do, so a multibyte UTF-8 character
// stays inside its word.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsBreak(Sep sep)
{
    return sep == Sep::Line || sep == Sep::Paragraph;
}

// Longest common subsequence by the suffix table; the corpus's messages have
// a few thousand words at most, so the table stays within a few tens of MB.
template <typename T, typename Eq>
std::vector<std::pair<std::size_t, std::size_t>> Lcs(const std::vector<T> &a,
                                                     const std::vector<T> &b, Eq equal)
{
    // A cap of 200,000,000 cells of 4 bytes each bounds the table at about 800 MB; past it the
    // text is refused with runtime_error.
    const std::size_t n = a.size(), m = b.size();
    if ((n + 1) * (m + 1) > 200'000'000)
        throw std::runtime_error("text too long to align");
    std::vector<std::uint32_t> table((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t & {
        return table[i * (m + 1) + j];
    };
    // at(i, j) is the LCS length of the suffixes a[i..] and b[j..]. The table is filled from the
    // ends backwards, and row n and column m stay 0.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) =
                equal(a[i], b[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        // The walk takes a match only when it lies on an optimal path, and on ties it advances in
        // a. For a = "ab" and b = "ba": at (0,0) a differs from b and both neighbours hold 1, so i
        // moves on; then b matches b at (1,0), giving the single pair (1,0).
        if (equal(a[i], b[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
            pairs.emplace_back(i++, j++);
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// Packs the raw bytes of each sequence into one number rather than decoding it; é, C3 A9, becomes
// 0xC3A9. Equal sequences give equal numbers, which is all that counting and comparing need.
std::vector<char32_t> CodePoints(std::string_view utf8)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone. A sequence cut short at the end packs only
        // the bytes present, and i jumps past the end, which ends the loop.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = 0;
        for (std::size_t k = 0; k < length && i + k < utf8.size(); ++k)
            point = point << 8 | static_cast<unsigned char>(utf8[i + k]);
        points.push_back(point);
        i += length;
    }
    return points;
}

// The strongest separator among words [from, to) of a text: the output may
// hold extra words (a stray `>`) between two words of the ideal.
Sep Strongest(const std::vector<Word> &words, std::size_t from, std::size_t to)
{
    // A Paragraph returns at once, and a Line outranks a Space; End is neither, so it counts as a
    // Space here.
    Sep sep = Sep::Space;
    for (std::size_t i = from; i < to && i < words.size(); ++i) {
        if (words[i].after == Sep::Paragraph)
            return Sep::Paragraph;
        if (words[i].after == Sep::Line)
            sep = Sep::Line;
    }
    return sep;
}

} // namespace

// The words are views into text, so text must outlive them. For "a b\nc\n\nd ", a gets Space, b
// gets Line, c gets Paragraph, and d gets End because only whitespace follows it.
std::vector<Word> Tokenize(std::string_view text)
{
    std::vector<Word> words;
    std::size_t i = 0;
    // Leading whitespace is skipped, so a text of whitespace alone gives no words.
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        // Only LFs in the whitespace run are counted; a lone CR or any number of spaces without
        // one stays a Space.
        std::size_t lineEnds = 0, next = i;
        for (; next < text.size() && IsSpace(text[next]); ++next)
            lineEnds += text[next] == '\n';
        const Sep sep = next == text.size() ? Sep::End
                        : lineEnds == 0     ? Sep::Space
                        : lineEnds == 1     ? Sep::Line
                                            : Sep::Paragraph;
        words.push_back({text.substr(start, i - start), sep});
        i = next;
    }
    return words;
}

// True for a word made only of > characters, such as > or >>, but not for >a or an empty word.
bool IsQuoteMarker(std::string_view word)
{
    return !word.empty() && word.find_first_not_of('>') == std::string_view::npos;
}

// Words match on their exact text only; their separators play no part in the alignment.
std::vector<std::pair<std::size_t, std::size_t>> AlignWords(const std::vector<Word> &a,
                                                            const std::vector<Word> &b)
{
    return Lcs(a, b, [](const Word &x, const Word &y) { return x.text == y.text; });
}

std::size_t CountChars(std::string_view utf8)
{
    return CodePoints(utf8).size();
}

Score ScoreMessage(std::string_view input, std::string_view ideal, std::string_view output)
{
    const std::vector<Word> in = Tokenize(input), want = Tokenize(ideal), got = Tokenize(output);
    Score score;

    // Where the input broke a line: its words less the quote markers, aligned
    // with the ideal; a marker's own line break still counts as the input's.
    std::vector<Word> inWords;
    std::vector<std::size_t> inPlace;
    // breaksBefore[i] counts the Line or Paragraph separators after in[0..i-1]. Two input words
    // had a break between them exactly when their counts differ, and a marker's own separators are
    // counted too.
    std::vector<std::size_t> breaksBefore(in.size() + 1, 0);
    for (std::size_t i = 0; i < in.size(); ++i) {
        breaksBefore[i + 1] = breaksBefore[i] + IsBreak(in[i].after);
        if (!IsQuoteMarker(in[i].text)) {
            inWords.push_back(in[i]);
            inPlace.push_back(i);
        }
    }
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> wantToIn(want.size(), none), wantToGot(want.size(), none);
    // inPlace maps a marker-free index back to the full input, so wantToIn holds positions in in,
    // or none where an ideal word has no input match.
    for (auto [w, i] : AlignWords(want, inWords))
        wantToIn[w] = inPlace[i];
    const auto gotPairs = AlignWords(want, got);
    for (auto [w, g] : gotPairs)
        wantToGot[w] = g;

    // The output's words around each gap of the ideal: the last matched at or
    // before it, the first matched after it.
    std::vector<std::size_t> lastGot(want.size(), none), nextGot(want.size() + 1, none);
    // lastGot[w] is the output index of the nearest matched ideal word at or before w; nextGot[w]
    // is that of the nearest at or after w, with a sentinel slot at want.size().
    for (std::size_t w = 0; w < want.size(); ++w)
        lastGot[w] = wantToGot[w] != none ? wantToGot[w] : w > 0 ? lastGot[w - 1] : none;
    for (std::size_t w = want.size(); w-- > 0;)
        nextGot[w] = wantToGot[w] != none ? wantToGot[w] : nextGot[w + 1];

    // A word of the ideal missing from the output leaves the gaps on both its
    // sides between the same two output words: they are judged once, as one
    // gap with the ideal's strongest separator, so a lost word costs one miss.
    for (std::size_t w = 0; w + 1 < want.size();) {
        // The merged run grows while the next ideal word is missing from the output, but never
        // reaches the final word. With four ideal words and only the first and last matched, w = 0
        // and last = 2, so a|b, b|c and c|d are judged as one gap.
        std::size_t last = w;
        while (last + 2 < want.size() && wantToGot[last + 1] == none)
            ++last;
        Sep wanted = Sep::Space;
        std::size_t decisions = 0, firstDecision = none;
        for (std::size_t g = w; g <= last; ++g) {
            // wanted ends up as the strongest separator in the run: a Paragraph overrides
            // anything, and a Line replaces only a Space.
            if (want[g].after == Sep::Paragraph ||
                (want[g].after == Sep::Line && wanted == Sep::Space))
                wanted = want[g].after;
            // A decision is a gap whose two ideal words both appear in the input with a line break
            // between them, a break that the cleaner had to keep or join.
            if (wantToIn[g] != none && wantToIn[g + 1] != none &&
                breaksBefore[wantToIn[g + 1]] > breaksBefore[wantToIn[g]]) {
                ++decisions;
                if (firstDecision == none)
                    firstDecision = g;
            }
        }
        const std::size_t from = lastGot[w] == none ? 0 : lastGot[w];
        // With no matched output word after the run, the span reaches the last output word; an
        // empty output gives 0.
        const std::size_t to =
            nextGot[last + 1] == none ? (got.empty() ? 0 : got.size() - 1) : nextGot[last + 1];
        const Sep gotten = Strongest(got, from, to);
        // The gap is reported at its first decision, when there is one, so the input break it
        // concerns is the one shown.
        const std::size_t at = firstDecision == none ? w : firstDecision;
        bool wrongDecision = false;
        // Break against no break is a miss: Joined when the ideal wanted a break that the output
        // lacks, Kept for the reverse. A whole merged gap marks at most one decision wrong.
        if (IsBreak(wanted) != IsBreak(gotten)) {
            const Miss miss = IsBreak(wanted) ? Miss::Joined : Miss::Kept;
            ++(miss == Miss::Joined ? score.wronglyJoined : score.wronglyKept);
            score.wrong.push_back({at, miss, wanted, gotten, decisions > 0, from, to});
            wrongDecision = decisions > 0;
        } else if (wanted != gotten) {
            ++score.breakKinds;
            score.wrong.push_back({at, Miss::Kind, wanted, gotten, decisions > 0, from, to});
        }
        score.decisions += decisions;
        score.decisionsRight += decisions - (wrongDecision ? 1 : 0);
        w = last + 1;
    }

    // Characters: between two aligned words, the ideal's and the output's
    // unaligned words compared character by character.
    std::size_t wantFrom = 0, gotFrom = 0;
    // The words of a run are concatenated without separators and compared by code point LCS. For
    // colour against color the common length is 5, so 1 is lost and 0 added.
    auto compareRun = [&](std::size_t wantTo, std::size_t gotTo) {
        std::string wantRun, gotRun;
        for (std::size_t w = wantFrom; w < wantTo; ++w)
            wantRun += want[w].text;
        for (std::size_t g = gotFrom; g < gotTo; ++g)
            gotRun += got[g].text;
        if (wantRun.empty() && gotRun.empty())
            return;
        const auto a = CodePoints(wantRun), b = CodePoints(gotRun);
        const std::size_t common = Lcs(a, b, std::equal_to<char32_t>()).size();
        score.charsLost += a.size() - common;
        score.charsAdded += b.size() - common;
    };
    // After each aligned pair the next run starts just past it on both sides, and the call after
    // the loop covers the tails.
    for (auto [w, g] : gotPairs) {
        compareRun(w, g);
        wantFrom = w + 1;
        gotFrom = g + 1;
    }
    compareRun(want.size(), got.size());

    // Perfect needs every ideal word aligned, equal word counts and no wrong gap.
    score.perfect =
        want.size() == got.size() && gotPairs.size() == want.size() && score.wrong.empty();
    return score;
}

std::string DescribeGap(std::string_view ideal, const WrongGap &gap)
{
    const std::vector<Word> words = Tokenize(ideal);
    auto name = [](Sep sep) {
        return sep == Sep::Space ? "space" : sep == Sep::Line ? "line break" : "blank line";
    };
    std::string text;
    // Shows up to five ideal words ending at the gap's word, the bracketed verdict, then up to
    // four following words; for idealWord 10, that is words 6 to 10 and 11 to 14.
    const std::size_t first = gap.idealWord >= 4 ? gap.idealWord - 4 : 0;
    for (std::size_t w = first; w <= gap.idealWord && w < words.size(); ++w)
        text += std::string(words[w].text) + (w < gap.idealWord ? " " : "");
    text += std::string(" [ideal: ") + name(gap.ideal) + ", output: " + name(gap.output) + "] ";
    for (std::size_t w = gap.idealWord + 1; w <= gap.idealWord + 4 && w < words.size(); ++w)
        text += std::string(words[w].text) + (w < gap.idealWord + 4 ? " " : "");
    // A trailing space is left when the text runs out before the fourth following word, so it is
    // trimmed here.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<std::string> ExplainedGaps(std::string_view explained)
{
    // The tag's mark, U+23CE, in UTF-8.
    static constexpr std::string_view kMark = "\xE2\x8F\x8E[";
    // plain is the text with every tag cut out, and placed records the offset in plain where each
    // tag stood.
    std::string plain;
    std::vector<std::pair<std::size_t, std::string>> placed; // place in plain, tag
    for (std::size_t i = 0; i < explained.size();) {
        const std::size_t at = explained.find(kMark, i);
        const std::size_t close =
            at == std::string_view::npos ? at : explained.find(']', at + kMark.size());
        // A mark with no closing bracket, or no mark at all, ends the scan, and the rest is kept
        // as plain text.
        if (close == std::string_view::npos) {
            plain.append(explained.substr(i));
            break;
        }
        plain.append(explained.substr(i, at - i));
        placed.emplace_back(plain.size(), std::string(explained.substr(at + kMark.size(),
                                                                       close - at - kMark.size())));
        i = close + 1;
    }
    // The words are views into plain, so subtracting plain.data() from a word's data() gives its
    // offset, which the loop below compares with each tag's place.
    const std::vector<Word> words = Tokenize(plain);
    std::vector<std::string> tags(words.size());
    std::size_t word = 0;
    for (const auto &[place, tag] : placed) {
        // The tag follows the last word that ends at or before its place.
        while (word < words.size() &&
               static_cast<std::size_t>(words[word].text.data() - plain.data()) +
                       words[word].text.size() <=
                   place)
            ++word;
        // A tag standing before the first word has no word to follow, so it is dropped.
        if (word == 0)
            continue;
        // Several tags on one word are joined with spaces, as in [x] [y].
        std::string &slot = tags[word - 1];
        slot += (slot.empty() ? "" : " ") + std::string("[") + tag + "]";
    }
    return tags;
}

std::string GapRules(const std::vector<std::string> &tags, const WrongGap &gap)
{
    std::string rules;
    // Gathers the tags of output words outputFrom up to, but not including, outputTo, joined by
    // spaces; indices past the tag list are skipped.
    for (std::size_t k = gap.outputFrom; k < gap.outputTo && k < tags.size(); ++k)
        if (!tags[k].empty())
            rules += (rules.empty() ? "" : " ") + tags[k];
    return rules;
}

} // namespace mailscore
