// The text engine: pure functions on UTF-16 text. No Qt, no globals, no I/O.
// Positions and lengths count 16-bit units; a line break is CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

// What the Cleanse command reads off the main window, handed to CleanseText.
struct CleanseOptions {
    bool RemoveEnabled = false;
    std::u16string RemoveCharacter;
    bool RemoveDoubleSpaces = false;
    bool ReplaceEnabled = false;
    std::u16string ReplaceCharacter;
    std::u16string WithCharacter;
    bool Reflow = false;
    bool CaseSensitive = false;
    // Beyond the window's first design, all off by default (docs/smart-cleansing.md):
    // the removal takes the Remove text only where it quotes, at the start of a line;
    // the reflow never joins across a blank line, and joins a line to the next only
    // when the text shows that the line was wrapped.
    bool QuoteMarkersOnly = false;
    bool KeepBlankLines = false;
    bool KeepShortLines = false;
};

// The window's first-run cleanse settings, which the command line starts from
// too: ">" removed, runs of spaces squeezed, wrapped lines rejoined; the rest off.
namespace FirstRun
{
inline constexpr bool RemoveEnabled = true;
inline constexpr std::u16string_view RemoveCharacter = u">";
inline constexpr bool RemoveDoubleSpaces = true;
inline constexpr bool Reflow = true;
} // namespace FirstRun

inline CleanseOptions FirstRunCleanseOptions()
{
    CleanseOptions options;
    options.RemoveEnabled = FirstRun::RemoveEnabled;
    options.RemoveCharacter = FirstRun::RemoveCharacter;
    options.RemoveDoubleSpaces = FirstRun::RemoveDoubleSpaces;
    options.Reflow = FirstRun::Reflow;
    return options;
}

// The whole cleansing pipeline: removal, double spaces, line edges,
// replacement, reflow, line edges again.
std::u16string CleanseText(std::u16string_view text, const CleanseOptions &options);

// A replacement that recreates what it replaces can double the text at each of
// its passes (case-blind "a" to "AA"). Rather than exhaust memory, a pass that
// would make the text longer than ReplacementLimit(length of the text given to
// CleanseText) fails with TextTooLong: four times that length, and at least
// 4 Mi units (8 MiB). No sensible replacement comes near it in one pass, and
// a runaway one reaches it within a fraction of a second and a few hundred MB.
inline constexpr std::size_t kMinReplacementLimit = std::size_t(1) << 22;
std::size_t ReplacementLimit(std::size_t length);

// An out-of-memory failure: handlers of std::bad_alloc report it as such.
struct TextTooLong : std::bad_alloc {
    const char *what() const noexcept override { return "The text would become too long"; }
};

// CleanseText with another length limit (tests and fuzzing use small ones).
std::u16string CleanseTextWithin(std::u16string_view text, const CleanseOptions &options,
                                 std::size_t maxLength);

// Rejoins hard-wrapped lines, keeping paragraph ends after a sentence end.
std::u16string ReflowText(std::u16string_view text);

// ReflowText without its last step: the paragraph ends the scan keeps stay in
// the text as its five-unit tokens (kTokenKinds). The commands call the scan in
// place (engine::JoinWrappedLinesAtEnd); this form is compared with the
// reference by the tests and the fuzzer.
std::u16string JoinWrappedLines(std::u16string_view text);

// Position in the case dialog's list. Any other value converts nothing.
enum class CaseMode : std::int16_t { Proper = 0, ProperAllWords = 1, Lower = 2, Upper = 3 };

// Sentence case with the " i ", " i'", " mr.", " mrs." fixes. Any length of
// text converts; a title before a line break keeps it (" mr.\r\n" gives
// " Mr.\r\n").
std::u16string ChangeCase(std::u16string_view text);

// The one dispatch used by the case dialog's preview and by Apply.
std::u16string ConvertCase(std::u16string_view text, CaseMode mode);

// The paragraph formatter's range, for its blank lines and for its indent.
inline constexpr int kParagraphMin = 0;
inline constexpr int kParagraphMax = 10;

// Re-paragraphs the text: blankLines empty lines between paragraphs, indent
// spaces before each; numbers outside kParagraphMin..kParagraphMax are clamped.
std::u16string FormatParagraphs(std::u16string_view text, int blankLines, int indent);

// Removes U+0020 from both ends (never tabs or line breaks).
std::u16string_view TrimSpaces(std::u16string_view text);
