/*
 * Encodes UTF-16 units as UTF-8 into a 64 KiB block, which is handed to the ByteSink as it nears
 * full. write may be called with successive pieces of one text; a CR or high surrogate ending a
 * piece is held in pendingCr_ or pendingHigh_ until the next piece shows what follows it. finish
 * must come last: it settles held units, spills the rest and flushes the sink.
 */
#include "cli/Utf8Encoder.h"

#include "cli/ByteSink.h"
#include "engine/Unicode.h"

#include <algorithm>
#include <utility>

// The block is left uninitialised; only bytes below used_ are ever handed to the sink.
Utf8Encoder::Utf8Encoder(ByteSink &sink, bool crLfAsLf)
    : sink_(sink), crLfAsLf_(crLfAsLf), block_(std::make_unique_for_overwrite<char[]>(kBlock))
{
}

Utf8Encoder::~Utf8Encoder() = default;

void Utf8Encoder::spill()
{
    sink_.write(block_.get(), used_);
    used_ = 0;
}

// Room for the longest sequence (four bytes) is always kept.
void Utf8Encoder::put(char32_t cp)
{
    used_ += unicode::EncodeUtf8(cp, block_.get() + used_);
    if (used_ > kBlock - 4)
        spill();
}

void Utf8Encoder::write(std::u16string_view units)
{
    const char16_t *s = units.data();
    const std::size_t n = units.size();
    std::size_t i = 0;
    // A CR held by the last call is dropped, with crLfAsLf, when this piece opens with LF: "a\r"
    // then "\nb" writes "a\nb".
    if (n > 0 && pendingCr_) {
        pendingCr_ = false;
        if (!(crLfAsLf_ && s[0] == u'\n'))
            put(u'\r');
    }
    // A held high surrogate combines with a leading low surrogate; otherwise it becomes U+FFFD and
    // s[0] is handled by the loop.
    if (n > 0 && pendingHigh_ != 0) {
        const char32_t high = std::exchange(pendingHigh_, 0);
        if (unicode::IsLowSurrogate(s[0])) {
            put(unicode::CombineSurrogates(high, s[0]));
            ++i;
        } else {
            put(unicode::kReplacement);
        }
    }
    while (i < n) {
        // Capping the run at kBlock - 4 keeps four bytes free for put.
        const std::size_t room = std::min(n - i, kBlock - 4 - used_);
        char *dst = block_.get() + used_;
        const unicode::Narrowed run = crLfAsLf_ ? unicode::NarrowAsciiRun<true>(s + i, room, dst)
                                                : unicode::NarrowAsciiRun<false>(s + i, room, dst);
        i += run.units;
        used_ += run.bytes;
        if (used_ >= kBlock - 4) {
            spill();
            continue;
        }
        // The run took every unit left, so nothing stopped it.
        if (run.units == room)
            continue;

        const char32_t c = s[i++];
        if (c == u'\r') {
            // Dropped before an LF when the output wants LF line breaks.
            if (i == n)
                pendingCr_ = true;
            else if (!(crLfAsLf_ && s[i] == u'\n'))
                put(c);
        } else if (unicode::IsHighSurrogate(c) && i == n) {
            pendingHigh_ = char16_t(c);
        } else if (unicode::IsHighSurrogate(c) && unicode::IsLowSurrogate(s[i])) {
            put(unicode::CombineSurrogates(c, s[i]));
            ++i;
        } else if (unicode::IsSurrogate(c)) {
            // Decoded input holds no unpaired surrogate and the engine keeps
            // pairs whole; should one appear all the same, write U+FFFD rather
            // than invalid UTF-8.
            put(unicode::kReplacement);
        } else {
            put(c);
        }
    }
}

void Utf8Encoder::finish()
{
    // At the end a held CR has no LF after it and stays; a held high surrogate has no partner and
    // becomes U+FFFD.
    if (pendingCr_)
        put(u'\r');
    if (pendingHigh_ != 0)
        put(unicode::kReplacement);
    pendingCr_ = false;
    pendingHigh_ = 0;
    if (used_ > 0)
        spill();
    sink_.flush();
}
