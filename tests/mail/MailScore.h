// Scores a cleansed mail against the text a person wrote by hand for it
// (tests/mail/RULES.md), word by word: which line breaks of the input the
// output joined or kept against the ideal, and which characters it lost or
// added. Bytes are UTF-8; characters are counted as code points.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mailscore
{

// What follows a word: a run of spaces, one line break, a blank line (two or
// more line breaks), or the end of the text.
enum class Sep { Space, Line, Paragraph, End };

struct Word {
    std::string_view text;
    Sep after;
};

// Words are runs of anything but spaces, tabs and line ends (CR counts as a
// space, so CR LF and LF texts tokenise alike).
std::vector<Word> Tokenize(std::string_view text);

// A word made of quote markers only (`>`, `>>`): left out when the input is
// aligned with the ideal, so that a quoted line's words still meet the ideal's.
bool IsQuoteMarker(std::string_view word);

// The longest common subsequence of the two word lists, as (index in a,
// index in b) pairs in order.
std::vector<std::pair<std::size_t, std::size_t>> AlignWords(const std::vector<Word> &a,
                                                            const std::vector<Word> &b);

std::size_t CountChars(std::string_view utf8);

enum class Miss { Joined, Kept, Kind };

// A gap between ideal words `idealWord` and `idealWord + 1` that the output
// got wrong.
struct WrongGap {
    std::size_t idealWord;
    Miss miss;
    Sep ideal;
    Sep output;
    bool decision; // the input had a line break there
    // The output's words around the gap: it lies between outputFrom and
    // outputTo (the same word when the output lost the words between).
    std::size_t outputFrom = 0, outputTo = 0;
};

struct Score {
    std::size_t decisions = 0;      // gaps of the ideal where the input broke the line
    std::size_t decisionsRight = 0; // of those, joined or kept as the ideal has it
    std::size_t wronglyJoined = 0;  // the ideal breaks, the output has a space
    std::size_t wronglyKept = 0;    // the ideal has a space, the output breaks
    std::size_t breakKinds = 0;     // line break against blank line
    std::size_t charsLost = 0;      // in the ideal's words, not in the output's
    std::size_t charsAdded = 0;     // in the output's words, not in the ideal's
    bool perfect = false;           // same words, same separators
    std::vector<WrongGap> wrong;
};

Score ScoreMessage(std::string_view input, std::string_view ideal, std::string_view output);

// A few ideal words on each side of a gap, the gap shown as `[ideal/output]`.
std::string DescribeGap(std::string_view ideal, const WrongGap &gap);

// The rules that `cleanse --explain` names (`⏎[kept: ...]`), by the gap of the
// plain output they stand at: tags[k] holds the tags after its word k (the
// plain output is the explained text without its tags, so its words are the
// same).
std::vector<std::string> ExplainedGaps(std::string_view explained);

// The tags of a wrong gap, joined by spaces.
std::string GapRules(const std::vector<std::string> &tags, const WrongGap &gap);

} // namespace mailscore
