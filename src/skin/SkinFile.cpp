/*
 * Reads, checks and writes the small INI-like skin text that fills a SkinData. readSkinFile checks
 * the path, file kind and size, reads the bytes and passes them to parseSkinText. parseSkinText
 * splits them into lines, decodes and screens each one, and follows section headers and "key =
 * value" lines through the kKeys table. storeValue validates each value and stores it, and a final
 * pass checks the required sections and keys. The first problem stops the read and comes back as a
 * SkinReadResult holding a fault, a line and a message, while writeSkinText walks the same table
 * to produce text.
 */
#include "skin/SkinFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <map>

namespace
{

// Only [skin] and [colors] must appear; [style] is optional, as the final check in parseSkinText
// shows.
enum class Section { Skin, Colors, Style };
enum class Kind { Name, Author, Colour, Radius, Switch, BorderWidth };

// One accepted key; required only matters in the missing-key check after all lines are read.
struct KeySpec {
    Section section;
    const char *key;
    Kind kind;
    bool required;
};

// The table drives parsing (keyByName, the required check) and writing: writeSkinText emits a
// header whenever the section changes, so the rows must stay grouped by section or a header would
// be written twice.
constexpr std::array kKeys = {
    KeySpec{Section::Skin, "name", Kind::Name, true},
    KeySpec{Section::Skin, "author", Kind::Author, false},
    KeySpec{Section::Colors, "window", Kind::Colour, true},
    KeySpec{Section::Colors, "text", Kind::Colour, true},
    KeySpec{Section::Colors, "base", Kind::Colour, true},
    KeySpec{Section::Colors, "button", Kind::Colour, true},
    KeySpec{Section::Colors, "button-text", Kind::Colour, true},
    KeySpec{Section::Colors, "highlight", Kind::Colour, true},
    KeySpec{Section::Colors, "highlight-text", Kind::Colour, true},
    KeySpec{Section::Colors, "link", Kind::Colour, true},
    KeySpec{Section::Colors, "disabled", Kind::Colour, true},
    KeySpec{Section::Colors, "frame", Kind::Colour, true},
    KeySpec{Section::Style, "corner-radius", Kind::Radius, false},
    KeySpec{Section::Style, "gradient", Kind::Switch, false},
    KeySpec{Section::Style, "border-width", Kind::BorderWidth, false},
};

// The text limit is compared with QString::size, so it counts UTF-16 units; the two numeric limits
// are inclusive maxima.
constexpr int kMaxTextLength = 64;
constexpr int kMaxCornerRadius = 12;
constexpr int kMaxBorderWidth = 4;

const char *sectionName(Section s)
{
    switch (s) {
    case Section::Skin:
        return "skin";
    case Section::Colors:
        return "colors";
    case Section::Style:
        return "style";
    }
    return "";
}

// Expects an already lowercased name; the caller lowercases and trims the header text first.
std::optional<Section> sectionByName(const QString &name)
{
    for (Section s : {Section::Skin, Section::Colors, Section::Style}) {
        if (name == QLatin1String(sectionName(s)))
            return s;
    }
    return std::nullopt;
}

// Linear search matching both section and key, so "name" under [colors] is unknown; key must
// already be lowercase.
const KeySpec *keyByName(Section s, const QString &key)
{
    for (const KeySpec &spec : kKeys) {
        if (spec.section == s && key == QLatin1String(spec.key))
            return &spec;
    }
    return nullptr;
}

// Any key not listed falls through to frame, so this must only be called with the Colour keys of
// kKeys.
QColor *colourSlot(SkinData &d, const char *key)
{
    const QLatin1String k(key);
    if (k == QLatin1String("window"))
        return &d.window;
    if (k == QLatin1String("text"))
        return &d.text;
    if (k == QLatin1String("base"))
        return &d.base;
    if (k == QLatin1String("button"))
        return &d.button;
    if (k == QLatin1String("button-text"))
        return &d.buttonText;
    if (k == QLatin1String("highlight"))
        return &d.highlight;
    if (k == QLatin1String("highlight-text"))
        return &d.highlightText;
    if (k == QLatin1String("link"))
        return &d.link;
    if (k == QLatin1String("disabled"))
        return &d.disabled;
    return &d.frame;
}

// A value as it appears in a message: quoted, and cut short when long.
QString quoted(const QString &value)
{
    // A 50-character value is shown as its first 40 characters followed by ... inside the quotes.
    constexpr int kShown = 40;
    if (value.size() <= kShown)
        return u'"' + value + u'"';
    return u'"' + value.left(kShown) + QStringLiteral("...\"");
}

// Rejects empty names and any character other than an ASCII letter, digit, '-' or '_':
// "button-text" passes, "button text" fails on the blank.
bool isAsciiName(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c.unicode() > 0x7e || !(c.isLetterOrNumber() || c == u'-' || c == u'_'))
            return false;
    }
    return true;
}

// Accepts plain decimal digits only: no sign, no unit, no blanks inside. A
// long run of digits stands for "too large" rather than overflowing.
std::optional<int> parseSmallNumber(const QString &s)
{
    // The clamp keeps n at most 1000000, so n * 10 + 9 never exceeds 10000009 and cannot overflow;
    // "99999999" yields 1000000, which the caller then rejects as out of range.
    if (s.isEmpty())
        return std::nullopt;
    int n = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = std::min(n * 10 + (c.unicode() - u'0'), 1000000);
    }
    return n;
}

// Exactly '#' and six hex digits of either case: "#AbC123" passes, "#abc" fails on its length.
bool isHexColour(const QString &s)
{
    if (s.size() != 7 || s[0] != u'#')
        return false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool hex =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

SkinReadResult invalid(int line, QString problem)
{
    SkinReadResult r;
    r.fault = SkinFault::Invalid;
    r.line = line;
    r.problem = std::move(problem);
    return r;
}

// For faults found before any text is parsed, so no line is set.
SkinReadResult failure(SkinFault fault, QString problem)
{
    SkinReadResult r;
    r.fault = fault;
    r.problem = std::move(problem);
    return r;
}

// Checks one value and stores it; returns the problem, or an empty string.
QString storeValue(SkinData &d, const KeySpec &spec, const QString &value)
{
    // Each branch returns the problem text, or an empty string once the value is stored.
    const QLatin1String key(spec.key);
    switch (spec.kind) {
    // A name must be non-empty, then shares the author's length check; an empty author is
    // accepted.
    case Kind::Name:
        if (value.isEmpty())
            return QStringLiteral("the skin's name is empty");
        [[fallthrough]];
    case Kind::Author:
        if (value.size() > kMaxTextLength)
            return QStringLiteral("%1 is longer than %2 characters").arg(key).arg(kMaxTextLength);
        (spec.kind == Kind::Name ? d.name : d.author) = value;
        return {};
    case Kind::Colour:
        // Checked first because QColor::fromString also accepts other forms such as colour names.
        if (!isHexColour(value))
            return QStringLiteral("bad colour %1 for %2: write it as #rrggbb")
                .arg(quoted(value), key);
        *colourSlot(d, spec.key) = QColor::fromString(value);
        return {};
    case Kind::Radius:
    // Corner radius and border width share parsing and differ only in their maximum (12 or 4).
    case Kind::BorderWidth: {
        const int max = spec.kind == Kind::Radius ? kMaxCornerRadius : kMaxBorderWidth;
        const std::optional<int> n = parseSmallNumber(value);
        if (!n)
            return QStringLiteral("%1 %2 is not a whole number from 0 to %3")
                .arg(key, quoted(value))
                .arg(max);
        if (*n > max)
            return QStringLiteral("%1 %2 is out of range: 0 to %3 allowed")
                .arg(key, value)
                .arg(max);
        (spec.kind == Kind::Radius ? d.cornerRadius : d.borderWidth) = *n;
        return {};
    }
    case Kind::Switch:
        // Case-insensitive, so "YES" and "No" are accepted.
        if (value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            d.gradient = true;
        else if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            d.gradient = false;
        else
            return QStringLiteral("%1 must be yes or no, not %2").arg(key, quoted(value));
        return {};
    }
    return {};
}

SkinReadResult tooLarge()
{
    // The size is given in whole KiB by integer division.
    return invalid(0, QStringLiteral("the file is larger than %1 KiB, too large for a skin")
                          .arg(kMaxSkinFileBytes / 1024));
}

} // namespace

SkinReadResult parseSkinText(QByteArrayView bytes)
{
    // Checked before anything else so oversized input is never split or decoded.
    if (bytes.size() > kMaxSkinFileBytes)
        return tooLarge();
    // A leading UTF-8 byte order mark is dropped; anywhere else it is just decoded as text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    SkinData data;
    std::optional<Section> current;
    // Both maps keep the first line that set an entry, for duplicate messages and the final
    // required checks.
    std::map<Section, int> sectionLine;                 // section -> line of its header
    std::map<std::pair<Section, QString>, int> keyLine; // key -> line that set it

    int lineNo = 0;
    // The lineNo == 0 test makes empty input run one pass, which then fails with the missing
    // [skin] section; a trailing LF does not add an extra empty line.
    while (!bytes.isEmpty() || lineNo == 0) {
        ++lineNo;
        const qsizetype nl = bytes.indexOf('\n');
        QByteArrayView raw = nl < 0 ? bytes : bytes.first(nl);
        bytes = nl < 0 ? QByteArrayView() : bytes.sliced(nl + 1);
        // Only one CR before the LF is removed; any other CR is caught below as an error.
        if (raw.endsWith('\r'))
            raw.chop(1);

        // Stateless: a sequence cut off at the end of the line is an error too.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // A new decoder per line keeps errors tied to the line that holds them.
        const QString line = decoder.decode(raw);
        if (decoder.hasError())
            return invalid(lineNo, QStringLiteral("the text is not valid UTF-8"));
        for (QChar c : line) {
            if (c == u'\r')
                return invalid(lineNo, QStringLiteral("a carriage return inside a line; line "
                                                      "breaks must be LF or CR LF"));
            // Tab is the only control character allowed; U+0001 is reported as "U+0001", DEL as
            // "U+007F".
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
                return invalid(
                    lineNo,
                    QStringLiteral("control character U+%1 in the text")
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
        }

        const QString t = line.trimmed();
        // Comment lines start with ';' or '#' after trimming; a colour value is not affected
        // because its line starts with the key.
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            continue;

        if (t.startsWith(u'[')) {
            if (!t.endsWith(u']'))
                return invalid(
                    lineNo, QStringLiteral("section header %1 has no closing ']'").arg(quoted(t)));
            // Header names ignore case and inner blanks: "[ Colors ]" becomes colors, while the
            // error message keeps the text as written.
            const QString name = t.mid(1, t.size() - 2).trimmed().toLower();
            const std::optional<Section> s = sectionByName(name);
            if (!s)
                return invalid(lineNo, QStringLiteral("unknown section [%1]; a skin has [skin], "
                                                      "[colors] and [style]")
                                           .arg(t.mid(1, t.size() - 2).trimmed()));
            if (auto it = sectionLine.find(*s); it != sectionLine.end())
                return invalid(lineNo, QStringLiteral("section [%1] given twice (first on line %2)")
                                           .arg(QLatin1String(sectionName(*s)))
                                           .arg(it->second));
            sectionLine[*s] = lineNo;
            current = s;
            continue;
        }

        // Split at the first '=', so a value may itself contain '='.
        const qsizetype eq = t.indexOf(u'=');
        if (eq < 0)
            return invalid(lineNo,
                           QStringLiteral("expected \"key = value\", found %1").arg(quoted(t)));
        const QString rawKey = t.left(eq).trimmed();
        const QString value = t.mid(eq + 1).trimmed();
        if (rawKey.isEmpty())
            return invalid(lineNo, QStringLiteral("no key before '='"));
        if (!isAsciiName(rawKey))
            return invalid(lineNo, QStringLiteral("bad key name %1").arg(quoted(rawKey)));
        // Keys ignore case, lowercased only after the ASCII check has passed.
        const QString key = rawKey.toLower();
        if (!current)
            return invalid(lineNo, QStringLiteral("key \"%1\" comes before any section").arg(key));
        const KeySpec *spec = keyByName(*current, key);
        if (!spec)
            return invalid(lineNo, QStringLiteral("unknown key \"%1\" in section [%2]")
                                       .arg(key, QLatin1String(sectionName(*current))));
        // Duplicates are tracked per section, so the same key in two sections would not clash.
        const auto id = std::make_pair(*current, key);
        if (auto it = keyLine.find(id); it != keyLine.end())
            return invalid(lineNo,
                           QStringLiteral("key \"%1\" given twice in [%2] (first on line %3)")
                               .arg(key, QLatin1String(sectionName(*current)))
                               .arg(it->second));
        keyLine[id] = lineNo;
        // The value is stored only after the duplicate check, so a second occurrence never
        // overwrites the first.
        if (QString problem = storeValue(data, *spec, value); !problem.isEmpty())
            return invalid(lineNo, problem);
    }

    // After the last line: a missing [skin] or [colors] is a file-level error, while missing keys
    // are reported on their section's header line, all names listed together.
    for (Section s : {Section::Skin, Section::Colors}) {
        auto sec = sectionLine.find(s);
        if (sec == sectionLine.end())
            return invalid(
                0, QStringLiteral("section [%1] is missing").arg(QLatin1String(sectionName(s))));
        QStringList missing;
        for (const KeySpec &spec : kKeys) {
            if (spec.section == s && spec.required &&
                !keyLine.contains(std::make_pair(s, QString::fromLatin1(spec.key))))
                missing << u'"' + QLatin1String(spec.key) + u'"';
        }
        if (!missing.isEmpty())
            return invalid(sec->second, QStringLiteral("section [%1] lacks %2")
                                            .arg(QLatin1String(sectionName(s)),
                                                 missing.join(QLatin1String(", "))));
    }

    SkinReadResult ok;
    ok.skin = std::move(data);
    return ok;
}

QByteArray writeSkinText(const SkinData &skin)
{
    // A copy because colourSlot needs a non-const SkinData.
    SkinData copy = skin;
    QByteArray text;
    std::optional<Section> current;
    for (const KeySpec &spec : kKeys) {
        if (current != spec.section) {
            current = spec.section;
            // Lowercase headers and "key = value" lines with LF endings, the forms parseSkinText
            // reads.
            text += QByteArray("[") + sectionName(spec.section) + "]\n";
        }
        QString value;
        switch (spec.kind) {
        case Kind::Name:
            value = skin.name;
            break;
        case Kind::Author:
            value = skin.author;
            break;
        case Kind::Colour:
            // HexRgb gives the #rrggbb form that isHexColour accepts.
            value = colourSlot(copy, spec.key)->name(QColor::HexRgb);
            break;
        case Kind::Radius:
            value = QString::number(skin.cornerRadius);
            break;
        case Kind::Switch:
            value = QLatin1String(skin.gradient ? "yes" : "no");
            break;
        case Kind::BorderWidth:
            value = QString::number(skin.borderWidth);
            break;
        }
        text += QByteArray(spec.key) + " = " + value.toUtf8() + "\n";
    }
    return text;
}

SkinReadResult readSkinFile(const QString &path)
{
    // NotFound and CannotRead become error numbers 53 and 75 in Skin.cpp; parse problems become
    // 380.
    if (path.isEmpty())
        return failure(SkinFault::NotFound, QStringLiteral("no skin file was named"));
    const QFileInfo info(path);
    if (!info.exists())
        return failure(SkinFault::NotFound, QStringLiteral("the file does not exist"));
    if (info.isDir())
        return failure(SkinFault::CannotRead, QStringLiteral("this is a folder, not a skin file"));
    // A pipe or device could block the window or never end.
    if (!info.isFile())
        return failure(SkinFault::CannotRead, QStringLiteral("this is not a regular file"));
    // Rejects an oversized file before opening it.
    if (info.size() > kMaxSkinFileBytes)
        return tooLarge();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(SkinFault::CannotRead,
                       QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    // Reading one byte past the limit lets parseSkinText's size test catch a file that grew after
    // the check above.
    const QByteArray bytes = file.read(kMaxSkinFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(SkinFault::CannotRead,
                       QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    return parseSkinText(bytes);
}
