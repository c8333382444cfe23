#include "FilterRun.h"

#include "ByteSink.h"
#include "ByteSource.h"
#include "HeldInput.h"
#include "Utf8Decoder.h"
#include "Utf8Encoder.h"

#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

namespace
{

constexpr std::size_t kReadBlock = std::size_t(1) << 16;
constexpr std::size_t kDecodeSlice = std::size_t(1) << 13;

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
              std::size_t pieceUnits)
{
    try {
        std::optional<HeldInput> held;
        if (!in.canReadAgain())
            held.emplace(in);
        ByteSource &source = held ? *held : in;
        const auto block = std::make_unique_for_overwrite<char[]>(kReadBlock);

        // The encoder needs the first pass's facts; the filter gives nothing
        // before the second.
        std::optional<Utf8Encoder> encoder;
        TextFilter filter(
            spec, [&encoder](std::u16string_view units) { encoder->write(units); }, pieceUnits);
        const InputFacts facts = scanInput(source, raw, block.get(), filter);
        source.readAgain();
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
