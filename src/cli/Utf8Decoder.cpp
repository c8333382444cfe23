#include "cli/Utf8Decoder.h"

#include "engine/Unicode.h"

namespace
{

using unicode::AtLf;

// How many bytes at the end of p[0, n) begin a sequence that the next block
// must finish (0 to 3).
std::size_t unfinishedTail(const unsigned char *p, std::size_t n)
{
    for (std::size_t j = 1; j <= 3 && j <= n; ++j) {
        const unsigned char b = p[n - j];
        if (unicode::IsUtf8Continuation(b))
            continue;
        return unicode::Utf8SequenceLength(b) > j ? j : 0;
    }
    return 0;
}

} // namespace

// Decodes (or, without Emit, checks) whole sequences; one cut off by the end of
// p is ill-formed.
template <bool Emit>
char16_t *Utf8Decoder::run(const unsigned char *p, std::size_t n, char16_t *dst)
{
    const auto fail = [this](std::size_t at) {
        failed_ = true;
        errorAt_ = base_ + at;
    };
    std::size_t i = 0;
    while (i < n) {
        // Only the first line break matters while checking; after it, decoding puts a CR
        // before an LF without stopping there.
        const bool first = translate_ && !sawBreak_;
        if constexpr (Emit) {
            const bool crBefore = i > 0 ? p[i - 1] == '\r' : afterCr_;
            const unicode::Widened run =
                !translate_ ? unicode::WidenAsciiRun<AtLf::Keep>(p + i, n - i, dst, crBefore)
                : first     ? unicode::WidenAsciiRun<AtLf::Stop>(p + i, n - i, dst, crBefore)
                            : unicode::WidenAsciiRun<AtLf::AddCr>(p + i, n - i, dst, crBefore);
            i += run.bytes;
            dst += run.units;
        } else {
            i += unicode::AsciiRunLength(p + i, n - i, first);
        }
        if (i >= n)
            break;

        const unsigned c = p[i];
        if (c < 0x80) {
            // An LF, while translating.
            const bool afterCr = i > 0 ? p[i - 1] == '\r' : afterCr_;
            if (!sawBreak_) {
                sawBreak_ = true;
                firstBreakCrLf_ = afterCr;
            }
            if constexpr (Emit) {
                if (!afterCr)
                    *dst++ = u'\r';
                *dst++ = u'\n';
            }
            ++i;
            continue;
        }

        char32_t cp;
        const std::size_t length = unicode::DecodeUtf8(p + i, n - i, cp);
        if (length == 0) {
            fail(i);
            return dst;
        }
        if constexpr (Emit)
            dst += unicode::EncodeUtf16(cp, dst);
        i += length;
    }
    afterCr_ = n > 0 ? p[n - 1] == '\r' : afterCr_;
    return dst;
}

template <bool Emit> std::size_t Utf8Decoder::feed(std::string_view bytes, char16_t *dst)
{
    if (failed_)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    char16_t *out = dst;
    std::size_t i = 0;
    if (carried_ > 0) {
        // Finish the sequence that the last block cut off.
        const std::size_t length = unicode::Utf8SequenceLength(carry_[0]);
        while (carried_ < length && i < n)
            carry_[carried_++] = p[i++];
        if (carried_ < length) {
            offset_ += n;
            return 0;
        }
        base_ = offset_ - (carried_ - i);
        out = run<Emit>(carry_, carried_, out);
        carried_ = 0;
        if (failed_)
            return 0;
    }
    const std::size_t tail = unfinishedTail(p + i, n - i);
    base_ = offset_ + i;
    out = run<Emit>(p + i, n - i - tail, out);
    if (failed_)
        return 0;
    for (std::size_t k = 0; k < tail; ++k)
        carry_[carried_++] = p[n - tail + k];
    offset_ += n;
    return std::size_t(out - dst);
}

std::size_t Utf8Decoder::decode(std::string_view bytes, char16_t *dst)
{
    return feed<true>(bytes, dst);
}

void Utf8Decoder::check(std::string_view bytes)
{
    feed<false>(bytes, nullptr);
}

void Utf8Decoder::finish()
{
    if (failed_ || carried_ == 0)
        return;
    base_ = offset_ - carried_;
    run<false>(carry_, carried_, nullptr); // cut off: ill-formed
    carried_ = 0;
}
