/*
 * Holds the case-blind or exact matcher, the exact replace-all and the token search. Matcher turns
 * its needle into keys and builds a failure table over them. FindAll then scans with that table,
 * and it keeps its state in nextAllowed and scanned, so calls made again over a growing text skip
 * ground already covered. FindTokens lists every "#" where a token kind is read, overlaps
 * included. ResolveTokens then marks which of them each pass takes.
 */
#include "engine/TextScan.h"

#include "engine/CaseFold.h"

#include <algorithm>

namespace engine
{

Matcher::Matcher(std::u16string_view needle, bool caseSensitive) : needle_(needle)
{
    bool exact = caseSensitive;
    if (!exact) {
        // A needle of units that only ever match themselves is sought exactly.
        exact = std::all_of(needle.begin(), needle.end(),
                            [](char16_t u) { return casefold::IsFoldUnique(u); });
    }
    if (!exact) {
        fold_ = casefold::BmpFoldTable();
        // Keys make every high surrogate alike and every low one alike, so a key match on a needle
        // with surrogates must be confirmed by a full comparison.
        verify_ = std::any_of(needle.begin(), needle.end(),
                              [](char16_t u) { return unicode::IsSurrogate(u); });
    }
    keys_.reserve(needle.size());
    for (char16_t u : needle)
        keys_.push_back(Key(u));
    fail_.assign(keys_.size(), 0);
    // fail_[i] is the length of the longest proper prefix of keys_[0, i] that is also its suffix;
    // for keys "abab" it is 0, 0, 1, 2.
    for (std::size_t i = 1, k = 0; i < keys_.size(); ++i) {
        while (k > 0 && keys_[i] != keys_[k])
            k = fail_[k - 1];
        if (keys_[i] == keys_[k])
            ++k;
        fail_[i] = k;
    }
}

// Exact: the unit itself. Case-blind: its folded form, with every high and
// every low surrogate alike (pairs are then compared in full).
char16_t Matcher::Key(char16_t u) const
{
    if (fold_ == nullptr)
        return u;
    if (unicode::IsHighSurrogate(u))
        return 0xD800;
    if (unicode::IsLowSurrogate(u))
        return 0xDC00;
    return fold_[u];
}

void Matcher::FindAll(std::u16string_view text, std::size_t first, std::size_t last,
                      std::size_t &nextAllowed, std::size_t &scanned,
                      std::vector<std::size_t> &out) const
{
    const std::size_t m = needle_.size();
    const std::size_t n = text.size();
    if (m == 0 || n < m)
        return;
    // An occurrence must fit before the end: with n = 10 and m = 3, the last start is 7.
    last = std::min(last, n - m);
    const std::size_t start = std::max({first, nextAllowed, scanned});
    if (start > last)
        return;
    const std::size_t end = last + m;
    // Every start up to last is covered by this call, so a later call begins after it.
    scanned = last + 1;
    const char16_t *s = text.data();

    // One unit matched exactly: a plain unit search needs no table.
    if (m == 1 && fold_ == nullptr) {
        const std::size_t before = out.size();
        for (std::size_t i = FindUnit(s, end, start, needle_[0]); i < end;
             i = FindUnit(s, end, i + 1, needle_[0]))
            out.push_back(i);
        if (out.size() != before)
            nextAllowed = out.back() + 1;
        return;
    }

    std::size_t q = 0;
    for (std::size_t i = start; i < end; ++i) {
        const char16_t key = Key(s[i]);
        while (q > 0 && keys_[q] != key)
            q = fail_[q - 1];
        if (keys_[q] == key)
            ++q;
        if (q == m) {
            const std::size_t at = i + 1 - m;
            if (!verify_ || casefold::CaseBlindEqual(text.substr(at, m), needle_)) {
                out.push_back(at);
                nextAllowed = i + 1;
                // Starting over after a match keeps the occurrences from overlapping.
                q = 0;
            } else {
                // A key match that the comparison rejects falls back as a mismatch would, so a
                // shorter candidate inside it is still tried.
                q = fail_[q - 1];
            }
        }
    }
}

std::u16string ReplaceAllExact(std::u16string_view text, std::u16string_view sought,
                               std::u16string_view with)
{
    std::u16string out;
    // An empty sought string would be found at every place without moving i, so the text is given
    // back as it is.
    if (sought.empty())
        return std::u16string(text);
    out.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        const std::size_t at = text.find(sought, i);
        if (at == std::u16string_view::npos)
            break;
        out.append(text.substr(i, at - i));
        out.append(with);
        i = at + sought.size();
    }
    out.append(text.substr(i));
    return out;
}

void FindTokens(std::u16string_view text, std::vector<TokenHit> &hits)
{
    hits.clear();
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    // A "#" too near the end to start a whole token is not read.
    for (std::size_t i = FindUnit(s, n, 0, u'#'); i + kTokenLength <= n;
         i = FindUnit(s, n, i + 1, u'#')) {
        const int kind = TokenKindAt(s + i);
        if (kind >= 0)
            hits.push_back({i, kind, false});
    }
}

void ResolveTokens(std::vector<TokenHit> &hits, const int (&order)[5])
{
    auto overlaps = [&hits](std::size_t a, std::size_t b) {
        // FindTokens adds hits in rising order of position, so b stands after a, and the two
        // overlap when they are less than a token apart.
        return hits[b].pos - hits[a].pos < kTokenLength;
    };
    for (int kind : order) {
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (hits[i].kind != kind)
                continue;
            // Only the next hit on each side is checked against hits already taken.
            if (i > 0 && hits[i - 1].taken && overlaps(i - 1, i))
                continue;
            if (i + 1 < hits.size() && hits[i + 1].taken && overlaps(i, i + 1))
                continue;
            hits[i].taken = true;
        }
    }
}

} // namespace engine
