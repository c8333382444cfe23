#include "cli/FilterRun.h"

#include "cli/ByteSink.h"
#include "cli/ByteSource.h"
#include "cli/HeldInput.h"
#include "cli/Utf8Decoder.h"
#include "cli/Utf8Encoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

namespace
{

constexpr std::size_t kReadBlock = std::size_t(1) << 16;
constexpr std::size_t kDecodeSlice = std::size_t(1) << 13;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The input less a UTF-8 byte-order mark at its very start: the mark says how the
// bytes are encoded, it is no text, and left in it would block the first line's
// quote marker and trimming. It is written back at the start of the output.
class WithoutMark final : public ByteSource
{
  public:
    explicit WithoutMark(ByteSource &input) : input_(input) {}

    bool hadMark() const { return hadMark_; }

    std::size_t read(char *buf, std::size_t n) override
    {
        const std::string_view bytes = next(buf, n);
        if (!bytes.empty() && bytes.data() != buf)
            std::memmove(buf, bytes.data(), bytes.size());
        return bytes.size();
    }
    std::string_view next(char *buf, std::size_t n) override
    {
        if (!looked_)
            lookAtStart();
        if (start_ < startSize_ && n > 0) {
            const std::size_t got = std::min(n, startSize_ - start_);
            const std::string_view bytes(start_ + startBytes_, got);
            start_ += got;
            return bytes;
        }
        return input_.next(buf, n);
    }
    bool canReadAgain() const override { return input_.canReadAgain(); }
    void readAgain() override
    {
        input_.readAgain();
        looked_ = false;
    }

  private:
    // Reads the first bytes (a pipe may give them one at a time) to see whether
    // they are the mark; what is no mark is given back first.
    void lookAtStart()
    {
        looked_ = true;
        startSize_ = 0;
        start_ = 0;
        while (startSize_ < kUtf8Mark.size()) {
            const std::size_t got =
                input_.read(startBytes_ + startSize_, kUtf8Mark.size() - startSize_);
            if (got == 0)
                break;
            startSize_ += got;
        }
        hadMark_ = std::string_view(startBytes_, startSize_) == kUtf8Mark;
        if (hadMark_)
            startSize_ = 0;
    }

    ByteSource &input_;
    char startBytes_[3] = {};
    std::size_t startSize_ = 0;
    std::size_t start_ = 0;
    bool looked_ = false;
    bool hadMark_ = false;
};

struct BadInput {
    std::size_t offset;
};

struct InputChanged {
};

// The first pass: the whole input checked, its facts gathered, nothing kept
// (but what a source that cannot be read twice holds itself). A filter that
// needs a survey of the whole text (Keep Short Lines' wrap width) is given the
// text decoded.
InputFacts scanInput(ByteSource &in, bool raw, char *block, TextFilter &filter)
{
    InputFacts facts;
    Utf8Decoder checker(!raw);
    std::unique_ptr<char16_t[]> units;
    if (filter.NeedsSurvey())
        units = std::make_unique_for_overwrite<char16_t[]>(Utf8Decoder::maxUnits(kReadBlock));
    while (!checker.failed()) {
        const std::string_view bytes = in.next(block, kReadBlock);
        if (bytes.empty())
            break;
        facts.bytes += bytes.size();
        if (!units) {
            checker.check(bytes);
            continue;
        }
        const std::size_t n = checker.decode(bytes, units.get());
        if (!checker.failed())
            filter.Survey({units.get(), n});
    }
    checker.finish();
    if (checker.failed())
        throw BadInput{checker.errorOffset()};
    facts.firstBreakCrLf = checker.firstBreakCrLf();
    return facts;
}

// The second pass: the bytes the first pass checked, decoded into the filter
// a slice of the block at a time, so that the units stay in the processor's
// cache and few pages of memory are ever touched (each first touch of a page
// costs the kernel as much as handling several kilobytes of text).
void filterInput(ByteSource &in, bool raw, const InputFacts &facts, char *block, TextFilter &filter)
{
    Utf8Decoder decoder(!raw);
    const auto units =
        std::make_unique_for_overwrite<char16_t[]>(Utf8Decoder::maxUnits(kDecodeSlice));
    std::size_t left = facts.bytes;
    while (left > 0 && !decoder.failed()) {
        const std::string_view bytes = in.next(block, std::min(left, kReadBlock));
        if (bytes.empty())
            break;
        left -= bytes.size();
        for (std::size_t at = 0; at < bytes.size(); at += kDecodeSlice) {
            const std::size_t n = decoder.decode(bytes.substr(at, kDecodeSlice), units.get());
            if (decoder.failed())
                break;
            filter.Push({units.get(), n});
        }
    }
    decoder.finish();
    // A file that changed between the two passes.
    if (left > 0 || decoder.failed())
        throw InputChanged{};
}

void reportFailure(std::ostream &err, const char *what, const std::exception &e)
{
    err << "tidewell: " << what;
    if (*e.what() != '\0')
        err << ": " << e.what();
    err << "\n";
}

} // namespace

int runFilter(const FilterSpec &spec, bool raw, ByteSource &in, ByteSink &out, std::ostream &err,
              std::size_t pieceUnits, const HoldSettings &hold)
{
    try {
        std::optional<HeldInput> held;
        if (!in.canReadAgain())
            held.emplace(in, hold);
        WithoutMark source(held ? static_cast<ByteSource &>(*held) : in);
        const auto block = std::make_unique_for_overwrite<char[]>(kReadBlock);

        // The encoder needs the first pass's facts; the filter gives nothing
        // before the second.
        std::optional<Utf8Encoder> encoder;
        TextFilter filter(
            spec, [&encoder](std::u16string_view units) { encoder->write(units); }, pieceUnits);
        InputFacts facts;
        try {
            facts = scanInput(source, raw, block.get(), filter);
        } catch (BadInput &bad) {
            bad.offset += source.hadMark() ? kUtf8Mark.size() : 0; // the input's own offset
            throw;
        }
        source.readAgain();
        if (source.hadMark())
            out.write(kUtf8Mark.data(), kUtf8Mark.size());
        encoder.emplace(out, !raw && !facts.firstBreakCrLf);
        filter.Expect(facts.bytes); // a unit a byte, but for line breaks made CR LF
        filterInput(source, raw, facts, block.get(), filter);
        if (held)
            held->release(); // before a replacement takes the whole text in hand
        filter.Finish();
        encoder->finish();
        return 0;
    } catch (const BadInput &bad) {
        err << "tidewell: input is not valid UTF-8 at byte " << bad.offset << "\n";
    } catch (const HoldError &e) {
        err << "tidewell: " << e.what() << "\n";
    } catch (const InputChanged &) {
        err << "tidewell: standard input changed while it was read\n";
    } catch (const InputError &e) {
        reportFailure(err, "cannot read standard input", e);
    } catch (const OutputError &e) {
        reportFailure(err, "cannot write standard output", e);
    } catch (const TextTooLong &) {
        // A replacement that keeps recreating what it replaces.
        err << "tidewell: the replacement would make the text more than four times as long "
               "(or longer than "
            << kMinReplacementLimit << " characters)\n";
    } catch (const std::bad_alloc &) {
        err << "tidewell: not enough memory for this input\n";
    }
    return 1;
}
