// Throughput of the text engine on generated e-mail text and on hostile inputs.
//
// Sizes are mebibytes of the input's UTF-8 form (the hostile inputs are ASCII, so there it is
// also the number of UTF-16 units); bytes_per_second counts the same bytes. Targets on a
// Release build, on 10 MB of mail text: FormatParagraphs and ConvertCase Proper at 300 MiB/s or
// more, CleanseText with first-run options aiming at 1 GB/s, and each of the three mail options
// (docs/smart-cleansing.md) at most 1.5 times the first-run time; and no hostile 10 MB input
// slower than 0.52 s. Rates use CPU time: the engine is
// single-threaded, and on a shared machine wall time mostly measures the neighbours.
#include "MailText.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr std::size_t kMB = std::size_t{1} << 20;

// The Cleanse options of a fresh installation.
CleanseOptions firstRunOptions()
{
    CleanseOptions o;
    o.RemoveEnabled = true;
    o.RemoveCharacter = u">";
    o.RemoveDoubleSpaces = true;
    o.ReplaceEnabled = false;
    o.Reflow = true;
    o.CaseSensitive = false;
    return o;
}

// First-run options with the mail options of `mail`: 'q' Quote Markers Only, 'b' Keep Blank
// Lines, 's' Keep Short Lines.
CleanseOptions mailOptions(std::string_view mail)
{
    CleanseOptions o = firstRunOptions();
    o.QuoteMarkersOnly = mail.find('q') != std::string_view::npos;
    o.KeepBlankLines = mail.find('b') != std::string_view::npos;
    o.KeepShortLines = mail.find('s') != std::string_view::npos;
    return o;
}

// First-run options plus the usual "blank lines to line breaks" replacement, which repeats its
// passes until no blank line is left.
CleanseOptions replaceOptions()
{
    CleanseOptions o = firstRunOptions();
    o.ReplaceEnabled = true;
    o.ReplaceCharacter = u"CRLFCRLF";
    o.WithCharacter = u"CRLF";
    return o;
}

// Case-blind "a" -> "A": every pass finds the capitals again and the replacement does not
// contain the sought text exactly, so the literal stage makes all 1001 passes.
CleanseOptions caseBlindUpperOptions()
{
    CleanseOptions o = firstRunOptions();
    o.ReplaceEnabled = true;
    o.ReplaceCharacter = u"a";
    o.WithCharacter = u"A";
    return o;
}

std::u16string repeat(std::u16string_view unit, std::size_t units)
{
    std::u16string s;
    s.reserve(units + unit.size());
    while (s.size() + unit.size() <= units)
        s += unit;
    return s;
}

// Inputs are built once and kept for the whole run, outside the timed loops.
const std::u16string &input(const std::string &name)
{
    static std::map<std::string, std::u16string> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    std::u16string text;
    const std::size_t n = 10 * kMB;
    if (name == "mail 1MB")
        text = mailtext::generate(kMB);
    else if (name == "mail 10MB")
        text = mailtext::generate(n);
    else if (name == "spaces")
        text = repeat(u" ", n);
    else if (name == "CR LF")
        text = repeat(u"\r\n", n);
    else if (name == "x, CR LF run, x") // survives the edge trims, so the later stages see it
        text = u"x" + repeat(u"\r\n", n - 2) + u"x";
    else if (name == ">")
        text = repeat(u">", n);
    else if (name == "#~2~#")
        text = repeat(u"#~2~#", n);
    else if (name == "all tokens")
        text = repeat(u"#~2~##~4~##~5~##~6~##~7~#", n);
    else if (name == "a CR LF")
        text = repeat(u"a\r\n", n);
    else if (name == "a CR")
        text = repeat(u"a\r", n);
    else if (name == "period blank line")
        text = repeat(u"a.\r\n\r\n", n);
    else if (name == "> space")
        text = repeat(u"> ", n);
    else if (name == "one long word")
        text = repeat(u"a", n);
    else if (name == "full lines") // 70 units and a word that would not fit, line after line
        text =
            repeat(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ab\r\n", n);
    else if (name == "blank lines")
        text = u"x" + repeat(u"\r\n\r\nx", n - 1);
    else
        throw std::invalid_argument("no such input: " + name);
    return cache.emplace(name, std::move(text)).first->second;
}

using Operation = std::function<std::u16string(const std::u16string &)>;

void registerCase(const std::string &name, const std::string &inputName, Operation op)
{
    benchmark::RegisterBenchmark((name + " / " + inputName).c_str(), [inputName,
                                                                      op](benchmark::State &state) {
        const std::u16string &in = input(inputName);
        for (auto _ : state) {
            std::u16string out = op(in);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                static_cast<std::int64_t>(mailtext::utf8Size(in)));
    })->Unit(benchmark::kMillisecond);
}

Operation cleanse(CleanseOptions options)
{
    return [options](const std::u16string &t) { return CleanseText(t, options); };
}

void registerAll()
{
    for (const char *mail : {"mail 1MB", "mail 10MB"}) {
        registerCase("CleanseText first-run", mail, cleanse(firstRunOptions()));
        registerCase("CleanseText + quote markers only", mail, cleanse(mailOptions("q")));
        registerCase("CleanseText + keep blank lines", mail, cleanse(mailOptions("b")));
        registerCase("CleanseText + keep short lines", mail, cleanse(mailOptions("s")));
        registerCase("CleanseText + all three", mail, cleanse(mailOptions("qbs")));
        registerCase("CleanseText + CRLFCRLF->CRLF", mail, cleanse(replaceOptions()));
        registerCase("FormatParagraphs(1,2)", mail,
                     [](const std::u16string &t) { return FormatParagraphs(t, 1, 2); });
        registerCase("ConvertCase Proper", mail,
                     [](const std::u16string &t) { return ConvertCase(t, CaseMode::Proper); });
        registerCase("ConvertCase Upper", mail,
                     [](const std::u16string &t) { return ConvertCase(t, CaseMode::Upper); });
    }

    // Hostile inputs, 10 MB each: every one of them is quadratic (or 1001 passes) for the
    // literal algorithms.
    const std::vector<std::string> hostile = {
        "spaces", "CR LF",      "x, CR LF run, x", ">",    "> space",
        "#~2~#",  "all tokens", "a CR LF",         "a CR", "period blank line"};
    for (const auto &h : hostile)
        registerCase("hostile CleanseText first-run", h, cleanse(firstRunOptions()));
    for (const auto &h : hostile)
        registerCase("hostile CleanseText + CRLFCRLF->CRLF", h, cleanse(replaceOptions()));
    std::vector<std::string> mailHostile = hostile;
    for (const char *h : {"one long word", "full lines", "blank lines"})
        mailHostile.emplace_back(h);
    for (const auto &h : mailHostile)
        registerCase("hostile CleanseText + all three", h, cleanse(mailOptions("qbs")));
    for (const char *h : {"a CR LF", "mail 10MB"})
        registerCase("hostile CleanseText + case-blind a->A", h, cleanse(caseBlindUpperOptions()));
    for (const char *h : {"#~2~#", "all tokens", "a CR LF", "spaces"})
        registerCase("hostile FormatParagraphs(1,2)", h,
                     [](const std::u16string &t) { return FormatParagraphs(t, 1, 2); });
    registerCase("hostile ConvertCase Proper", "#~2~#",
                 [](const std::u16string &t) { return ConvertCase(t, CaseMode::Proper); });
}

} // namespace

int main(int argc, char **argv)
{
    // A short default minimum time keeps `make bench` to a few minutes: each case runs until it
    // has used this much time, and the 10 MB ones need only a few iterations to be stable.
    std::vector<char *> args(argv, argv + argc);
    static char defaultMinTime[] = "--benchmark_min_time=0.2";
    bool hasMinTime = false;
    for (int i = 1; i < argc; ++i)
        hasMinTime = hasMinTime || std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    if (!hasMinTime)
        args.insert(args.begin() + 1, defaultMinTime);
    int count = static_cast<int>(args.size());

    registerAll();
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
