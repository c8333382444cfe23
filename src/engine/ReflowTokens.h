// The tokens that hold a paragraph end while lines are joined: a sentence end
// and its line breaks become "#~d~#", a "#" and "~" around a digit for the
// kind of punctuation, and go back to text when the joins are done.
#pragma once

#include <cstddef>

namespace engine
{

// The kinds, in the order they are protected: period, question mark,
// apostrophe, double quote, exclamation mark.
struct TokenKind {
    char16_t punctuation;
    char16_t digit;
};
inline constexpr TokenKind kTokenKinds[5] = {
    {u'.', u'2'}, {u'?', u'4'}, {u'\'', u'5'}, {u'"', u'6'}, {u'!', u'7'}};
inline constexpr int kPeriodToken = 0;
constexpr std::size_t kTokenLength = 5;

// Index of the token kind whose punctuation is c, or -1.
inline int TokenKindOf(char16_t c)
{
    switch (c) {
    case u'.':
        return 0;
    case u'?':
        return 1;
    case u'\'':
        return 2;
    case u'"':
        return 3;
    case u'!':
        return 4;
    default:
        return -1;
    }
}

// Writes the token of a kind at `at` (room for kTokenLength units).
inline void WriteToken(char16_t *at, int kind)
{
    at[0] = u'#';
    at[1] = u'~';
    at[2] = kTokenKinds[kind].digit;
    at[3] = u'~';
    at[4] = u'#';
}

// The kind of the token at `at` (kTokenLength units are read), or -1 when
// there is none.
inline int TokenKindAt(const char16_t *at)
{
    if (at[0] != u'#' || at[1] != u'~' || at[3] != u'~' || at[4] != u'#')
        return -1;
    for (int k = 0; k < 5; ++k)
        if (at[2] == kTokenKinds[k].digit)
            return k;
    return -1;
}

// Writes over a token the paragraph end it stands for when the text is only
// reflowed: its punctuation and two line breaks, as long as the token.
inline void WriteParagraphEnd(char16_t *at, int kind)
{
    at[0] = kTokenKinds[kind].punctuation;
    at[1] = u'\r';
    at[2] = u'\n';
    at[3] = u'\r';
    at[4] = u'\n';
}

} // namespace engine
