/*
 * Reads and writes a tree of keys and typed values in the text format of regedit exports.
 * parseHive settles the encoding; Parser then walks the lines, appending keys unsorted and sorting
 * the tree once at the end. writeHive walks the tree back out through writeKey. HiveKey keeps its
 * subkeys ordered by folded name for binary search, and its values in insertion order with an
 * index by folded name. String values are held as UTF-8; only their hex-list form is UTF-16LE.
 */
#include "platform/RegistryHive.h"

#include "engine/Unicode.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace
{

// parseHive requires this as the first non-blank line, and writeHive always emits it.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// --- UTF-8 and UTF-16 -------------------------------------------------------------

// UTF-8 bytes to UTF-16LE bytes; an invalid byte becomes U+FFFD (callers keep
// string values valid, so this only guards the writer).
std::vector<std::uint8_t> utf8ToUtf16le(const std::vector<std::uint8_t> &bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size() * 2);
    const auto unit = [&](char32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp;
        const std::size_t length = unicode::DecodeUtf8(bytes.data() + pos, bytes.size() - pos, cp);
        if (length == 0)
            cp = unicode::kReplacement;
        // An invalid byte yields U+FFFD and the loop moves on by one byte, so a run of bad bytes
        // never stalls it.
        pos += std::max<std::size_t>(length, 1);
        char16_t units[2];
        // A code point above U+FFFF gives two units, a surrogate pair, and each unit is written
        // low byte first.
        for (std::size_t k = 0, count = unicode::EncodeUtf16(cp, units); k < count; ++k)
            unit(units[k]);
    }
    return out;
}

// UTF-16LE bytes to UTF-8; false for an odd length or an unpaired surrogate.
bool utf16leToUtf8(std::string_view bytes, std::string &out)
{
    // An odd byte count cannot be whole UTF-16 units, so it is refused before any output.
    if (bytes.size() % 2 != 0)
        return false;
    out.clear();
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unitAt(i);
        if (unicode::IsHighSurrogate(u)) {
            // A high surrogate must be followed by a low one; i + 2 >= size means no unit follows
            // it.
            if (i + 2 >= bytes.size())
                return false;
            const char32_t low = unitAt(i + 2);
            if (!unicode::IsLowSurrogate(low))
                return false;
            u = unicode::CombineSurrogates(u, low);
            i += 2;
        } else if (unicode::IsLowSurrogate(u)) {
            return false;
        }
        unicode::AppendCodePoint(out, u);
    }
    return true;
}

bool isStringType(std::uint32_t type)
{
    return type == 1 || type == 2 || type == 7; // REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ
}

// --- small text helpers -----------------------------------------------------------

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

void skipBlanks(std::string_view &s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 1 to maxDigits hex digits at the front of s.
bool takeHex(std::string_view &s, int maxDigits, std::uint32_t &value)
{
    int n = 0;
    value = 0;
    // Digits are counted before they are added, so a run longer than maxDigits fails at once. With
    // 2 digits allowed, "2a," gives 0x2a and leaves ",", while "123" fails and leaves s untouched.
    while (n < static_cast<int>(s.size()) && hexDigit(s[n]) >= 0) {
        if (++n > maxDigits)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(hexDigit(s[n - 1]));
    }
    s.remove_prefix(n);
    return n > 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(s[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

// Hands out lines one at a time without copying, dropping a CR before each LF. number() is the
// count of lines handed out so far, so it names the line last read.
class Lines
{
  public:
    explicit Lines(std::string_view text) : m_text(text) {}

    bool next(std::string_view &line)
    {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t end = m_text.find('\n', m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // After the last line m_pos passes the text's end, which the check above treats as
        // finished, so a text ending in a newline gives no empty final line.
        m_pos = stop + 1;
        ++m_number;
        return true;
    }
    int number() const { return m_number; }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_number = 0;
};

// A quoted text with the \\ and \" escapes, at the front of s. Any other backslash
// stays as it is, so a hand-written "C:\path" keeps its meaning.
bool takeQuoted(std::string_view &s, std::string &out)
{
    out.clear();
    // Index 0 is taken to be the opening quote. On success s is advanced past the closing quote;
    // without a closing quote, s is left as it was.
    std::size_t i = 1;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out += s[i + 1];
            i += 2;
        } else if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        } else {
            out += c;
            ++i;
        }
    }
    return false;
}

void appendQuoted(std::string &out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
}

// A REG_SZ goes in quotes only when reading the quotes back gives the same bytes.
bool isQuotable(const HiveValue &value)
{
    // Only a REG_SZ whose data ends in its NUL qualifies; the NUL is left out of the quoted text
    // and added back by parseData. A body with an inner NUL, any control byte except tab, or
    // invalid UTF-8 goes out as hex(1) instead.
    if (value.type != 1 || value.data.empty() || value.data.back() != 0)
        return false;
    const std::string_view body(reinterpret_cast<const char *>(value.data.data()),
                                value.data.size() - 1);
    for (char c : body) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F)
            return false;
    }
    return isValidUtf8(body);
}

void appendHexList(std::string &out, std::size_t lineStart, const std::vector<std::uint8_t> &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
        // There is no comma after the last byte, so a list ends the way parseHexList requires.
        if (i + 1 == bytes.size())
            break;
        out += ',';
        // Once a line reaches 76 columns after a comma, it continues with a backslash, a newline
        // and two spaces. lineStart is set so that those two spaces count toward the next line.
        if (out.size() - lineStart >= 76) { // regedit keeps its lines near 80 columns
            out += "\\\n  ";
            lineStart = out.size() - 2;
        }
    }
}

// Writes one key's section and then its subkeys depth first. path grows by each subkey's name and
// is cut back afterward, so siblings share their parent's prefix.
void writeKey(std::string &out, const HiveKey &key, std::string &path, bool isRoot)
{
    // The root gets a section only when it holds values. Every other key gets one even when empty,
    // so empty keys survive a round trip.
    if (!isRoot || !key.values().empty()) {
        out += '[';
        out += path;
        out += "]\n";
        for (const HiveValue &value : key.values()) {
            const std::size_t lineStart = out.size();
            if (value.name.empty())
                out += '@';
            else
                appendQuoted(out, value.name);
            out += '=';
            // Data goes out in the first form that reads back to the same bytes: a quoted text,
            // then a dword for exactly four bytes of type 4, else a hex list.
            if (isQuotable(value)) {
                appendQuoted(out,
                             std::string_view(reinterpret_cast<const char *>(value.data.data()),
                                              value.data.size() - 1));
            } else if (value.type == 4 && value.data.size() == 4) {
                char buffer[16];
                // The value is little-endian, as parseData stores it. The top byte is widened
                // before its shift by 24 so it cannot land in an int's sign bit; 42 is then
                // written as dword:0000002a.
                const std::uint32_t n = value.data[0] | (value.data[1] << 8) |
                                        (value.data[2] << 16) |
                                        (static_cast<std::uint32_t>(value.data[3]) << 24);
                std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
                out += buffer;
            } else {
                // Type 3 uses the short hex: form. Any other type names itself in hex, so 7 gives
                // hex(7): and 11 gives hex(b):.
                if (value.type == 3) {
                    out += "hex:";
                } else {
                    char buffer[24];
                    std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
                    out += buffer;
                }
                // String types are held as UTF-8 but written as UTF-16LE bytes, which parseData
                // turns back into UTF-8 on reading.
                appendHexList(out, lineStart,
                              isStringType(value.type) ? utf8ToUtf16le(value.data) : value.data);
            }
            out += '\n';
        }
        out += '\n';
    }
    for (const auto &sub : key.subkeys()) {
        const std::size_t length = path.size();
        path += '\\';
        path += sub->name();
        writeKey(out, *sub, path, false);
        path.resize(length);
    }
}

// Holds the state of one parse: the line source, the error it fills in, and an index of the keys
// already made.
struct Parser {
    Lines lines;
    HiveParseError &error;
    // Every key made so far, by its parent and folded name: the keys are added
    // unsorted and sorted once at the end, since keeping them sorted key by key
    // costs the square of their number when the file lists them out of order.
    std::unordered_map<std::string, HiveKey *> made = {};

    bool fail(std::string message)
    {
        // The line recorded is the last one read, so an error in a continued hex list names the
        // continuation line.
        error.line = lines.number();
        error.message = std::move(message);
        return false;
    }

    bool parseHexList(std::string_view rest, std::vector<std::uint8_t> &bytes)
    {
        // expectByte alternates between a two-digit byte and a comma. An empty list gives no
        // bytes, but a list that ends on a comma is refused.
        bool expectByte = true;
        bool any = false;
        for (;;) {
            skipBlanks(rest);
            if (rest.empty()) {
                if (any && expectByte)
                    return fail("the list of bytes ends with a comma");
                return true;
            }
            // A lone backslash left on the line continues the list on the next, trimmed line; it
            // may follow either a comma or a byte.
            if (rest == "\\") {
                std::string_view next;
                if (!lines.next(next))
                    return fail("the list of bytes is continued past the end of the file");
                rest = trimmed(next);
                continue;
            }
            if (expectByte) {
                std::uint32_t byte;
                if (!takeHex(rest, 2, byte))
                    return fail("expected a byte in two hex digits");
                bytes.push_back(static_cast<std::uint8_t>(byte));
                expectByte = false;
                any = true;
            } else {
                if (rest.front() != ',')
                    return fail("expected ',' between bytes");
                rest.remove_prefix(1);
                expectByte = true;
            }
        }
    }

    bool parseData(std::string_view rest, HiveValue &value)
    {
        if (rest.front() == '"') {
            std::string text;
            if (!takeQuoted(rest, text))
                return fail("the text has no closing quote");
            if (!trimmed(rest).empty())
                return fail("unexpected characters after the closing quote");
            value.type = 1;
            value.data.assign(text.begin(), text.end());
            // A quoted text is stored with a terminating NUL, the form isQuotable expects when
            // writing.
            value.data.push_back(0);
            return true;
        }
        if (startsWithNoCase(rest, "dword:")) {
            rest.remove_prefix(6);
            std::uint32_t n;
            // The trimmed line must end right after the digits, so dword:2a gives the bytes 2a 00
            // 00 00, while nine digits or trailing text are refused.
            if (!takeHex(rest, 8, n) || !rest.empty())
                return fail("a dword needs 1 to 8 hex digits");
            value.type = 4;
            value.data = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                          std::uint8_t(n >> 24)};
            return true;
        }
        if (startsWithNoCase(rest, "hex")) {
            rest.remove_prefix(3);
            // Plain hex: means type 3; hex(N): takes N as the type, written in hex.
            value.type = 3;
            if (!rest.empty() && rest.front() == '(') {
                rest.remove_prefix(1);
                if (!takeHex(rest, 8, value.type) || rest.empty() || rest.front() != ')')
                    return fail("a type in hex(...) needs 1 to 8 hex digits");
                rest.remove_prefix(1);
            }
            if (rest.empty() || rest.front() != ':')
                return fail("expected ':' after hex");
            rest.remove_prefix(1);
            std::vector<std::uint8_t> bytes;
            if (!parseHexList(rest, bytes))
                return false;
            // Text types arrive as UTF-16LE bytes and are kept as UTF-8, including any NUL units
            // the bytes hold.
            if (isStringType(value.type)) {
                std::string text;
                if (!utf16leToUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()),
                                                    bytes.size()),
                                   text))
                    return fail("the bytes of a text value are not UTF-16 text");
                value.data.assign(text.begin(), text.end());
            } else {
                value.data = std::move(bytes);
            }
            return true;
        }
        // In regedit exports the =- form deletes a value; a settings file only describes values,
        // so the form is refused.
        if (rest == "-")
            return fail("a settings file cannot remove values ('=-')");
        return fail("unknown kind of value data");
    }

    bool parseValue(std::string_view line, HiveKey &key)
    {
        HiveValue value;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else if (!takeQuoted(line, value.name)) {
            return fail("the value name has no closing quote");
        } else if (!isValidValueName(value.name)) {
            return fail("a value name may not hold NUL, CR or LF");
        }
        skipBlanks(line);
        if (line.empty() || line.front() != '=')
            return fail("expected '=' after the value name");
        line.remove_prefix(1);
        skipBlanks(line);
        if (line.empty())
            return fail("the value has no data");
        if (!parseData(line, value))
            return false;
        // A name already seen in this key, in any case, replaces the earlier value's type and
        // data.
        key.setValue(value.name, value.type, std::move(value.data));
        return true;
    }

    bool parseSection(std::string_view line, std::string_view rootName, HiveKey &root,
                      HiveKey *&current)
    {
        if (line.back() != ']' || line.size() < 2)
            return fail("a key line must end with ']'");
        std::string_view inner = line.substr(1, line.size() - 2);
        // The root's name is matched ignoring ASCII case and must be followed by nothing or by a
        // backslash, so the root's name with further letters appended is refused.
        if (!startsWithNoCase(inner, rootName))
            return fail("the key must lie under " + std::string(rootName));
        inner.remove_prefix(rootName.size());
        current = &root;
        if (inner.empty())
            return true;
        if (inner.front() != '\\')
            return fail("the key must lie under " + std::string(rootName));
        inner.remove_prefix(1);
        // Each part below the root is found or made in turn, so a path written again later, in any
        // case, reaches the same keys through made.
        std::vector<std::string> parts;
        if (inner.empty() || !splitKeyPath(inner, parts))
            return fail("bad key path (an empty part, a control character, or too deep)");
        for (const std::string &part : parts) {
            // The lookup key is the parent's address bytes followed by the folded name, so equal
            // names under different parents never collide. The addresses stay valid because each
            // key is held by its own unique_ptr.
            std::string id(reinterpret_cast<const char *>(&current), sizeof current);
            id += foldName(part);
            HiveKey *&child = made[id];
            if (!child)
                child = &current->appendSubkey(part);
            current = child;
        }
        return true;
    }

    bool run(std::string_view rootName, HiveKey &root)
    {
        bool headerSeen = false;
        HiveKey *current = nullptr;
        std::string_view raw;
        while (lines.next(raw)) {
            const std::string_view line = trimmed(raw);
            if (line.empty())
                continue;
            // The header must be the first non-blank line, matched exactly after trimming; ';'
            // comments are recognised only after it.
            if (!headerSeen) {
                if (line != kHeader)
                    return fail("the first line must be '" + std::string(kHeader) + "'");
                headerSeen = true;
            } else if (line.front() == ';') {
                continue;
            } else if (line.front() == '[') {
                if (!parseSection(line, rootName, root, current))
                    return false;
            } else if (line.front() == '@' || line.front() == '"') {
                // current is null until the first [key] line, so a value before it is refused.
                if (!current)
                    return fail("a value must follow a [key] line");
                if (!parseValue(line, *current))
                    return false;
            } else {
                return fail("expected a [key] line, a value or a ';' comment");
            }
        }
        return true;
    }
};

} // namespace

// --- names ------------------------------------------------------------------------

std::string foldName(std::string_view utf8)
{
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // A pure ASCII name only needs A to Z lowered; any other name goes through Qt's Unicode case
    // folding, so names that differ only in case compare equal.
    if (ascii) {
        std::string out(utf8);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
        .toCaseFolded()
        .toUtf8()
        .toStdString();
}

bool isValidUtf8(std::string_view bytes)
{
    return unicode::WellFormedUtf8Length(bytes) == bytes.size();
}

bool isValidValueName(std::string_view name)
{
    // The view is built with length 3 so that the NUL is one of the characters searched for; a
    // C-string constructor would stop at it.
    return name.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos &&
           isValidUtf8(name);
}

bool isValidKeyName(std::string_view name)
{
    // A key name also may not be empty or hold a backslash, the path separator.
    return !name.empty() && name.find('\\') == std::string_view::npos && isValidValueName(name);
}

bool splitKeyPath(std::string_view path, std::vector<std::string> &parts)
{
    parts.clear();
    // One trailing backslash is dropped, and an empty path gives no parts and true.
    // "Software\Tidewell\" gives two parts, while "a\\b" has an empty part and fails, as does a
    // path with more than kHiveMaxDepth parts.
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        const std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!isValidKeyName(part) || parts.size() >= static_cast<std::size_t>(kHiveMaxDepth))
            return false;
        parts.emplace_back(part);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// --- HiveKey ----------------------------------------------------------------------

HiveKey::HiveKey(std::string name) : m_name(std::move(name)), m_folded(foldName(m_name)) {}

HiveKey::HiveKey(const HiveKey &other)
    : m_name(other.m_name), m_folded(other.m_folded), m_values(other.m_values),
      m_valueIndex(other.m_valueIndex)
{
    // Subkeys are copied deeply. The value index can be copied as it is because the values keep
    // their order.
    m_subkeys.reserve(other.m_subkeys.size());
    for (const auto &sub : other.m_subkeys)
        m_subkeys.push_back(std::make_unique<HiveKey>(*sub));
}

HiveKey &HiveKey::operator=(const HiveKey &other)
{
    if (this != &other)
        *this = HiveKey(other);
    return *this;
}

HiveKey *HiveKey::findSubkey(std::string_view name) const
{
    const std::string folded = foldName(name);
    // This binary search, and the one in subkey(), assume m_subkeys is sorted by folded name;
    // appendSubkey breaks that order until sortSubkeys runs.
    const auto it = std::lower_bound(m_subkeys.begin(), m_subkeys.end(), folded,
                                     [](const std::unique_ptr<HiveKey> &key, const std::string &f) {
                                         return key->m_folded < f;
                                     });
    return it != m_subkeys.end() && (*it)->m_folded == folded ? it->get() : nullptr;
}

HiveKey &HiveKey::subkey(std::string_view name)
{
    const std::string folded = foldName(name);
    const auto it = std::lower_bound(m_subkeys.begin(), m_subkeys.end(), folded,
                                     [](const std::unique_ptr<HiveKey> &key, const std::string &f) {
                                         return key->m_folded < f;
                                     });
    if (it != m_subkeys.end() && (*it)->m_folded == folded)
        return **it;
    // A missing name is inserted at its sorted place, keeping the spelling given.
    return **m_subkeys.insert(it, std::make_unique<HiveKey>(std::string(name)));
}

HiveKey &HiveKey::appendSubkey(std::string_view name)
{
    return *m_subkeys.emplace_back(std::make_unique<HiveKey>(std::string(name)));
}

void HiveKey::sortSubkeys()
{
    // Depth first by a stack of our own: a hive may be as deep as the platform allows.
    std::vector<HiveKey *> pending = {this};
    // Each key's own subkeys are sorted, then pushed so they are visited in turn; every key is
    // visited once.
    while (!pending.empty()) {
        HiveKey *key = pending.back();
        pending.pop_back();
        std::sort(key->m_subkeys.begin(), key->m_subkeys.end(),
                  [](const auto &a, const auto &b) { return a->m_folded < b->m_folded; });
        for (const auto &sub : key->m_subkeys)
            pending.push_back(sub.get());
    }
}

bool HiveKey::removeSubkey(std::string_view name)
{
    const std::string folded = foldName(name);
    // A linear search, so removal works even while the subkeys are unsorted.
    const auto it = std::find_if(m_subkeys.begin(), m_subkeys.end(),
                                 [&](const auto &key) { return key->m_folded == folded; });
    if (it == m_subkeys.end())
        return false;
    m_subkeys.erase(it);
    return true;
}

const HiveValue *HiveKey::findValue(std::string_view name) const
{
    const auto it = m_valueIndex.find(foldName(name));
    return it == m_valueIndex.end() ? nullptr : &m_values[it->second];
}

void HiveKey::setValue(std::string_view name, std::uint32_t type, std::vector<std::uint8_t> data)
{
    // try_emplace reserves the next slot of m_values for a new name. An existing name keeps its
    // original spelling and place, and only its type and data change.
    const auto [it, added] = m_valueIndex.try_emplace(foldName(name), m_values.size());
    if (!added) {
        m_values[it->second].type = type;
        m_values[it->second].data = std::move(data);
        return;
    }
    m_values.push_back(HiveValue{std::string(name), type, std::move(data)});
}

bool HiveKey::removeValue(std::string_view name)
{
    const auto it = m_valueIndex.find(foldName(name));
    if (it == m_valueIndex.end())
        return false;
    const std::size_t place = it->second;
    m_valueIndex.erase(it);
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(place));
    // Indices above the removed slot move down by one: with values A, B and C at 0, 1 and 2,
    // removing B moves C from 2 to 1.
    for (auto &entry : m_valueIndex)
        if (entry.second > place)
            --entry.second;
    return true;
}

bool HiveKey::operator==(const HiveKey &other) const
{
    // Names compare exactly, case included, and values and subkeys compare in their stored order.
    // The folded names follow from the names, so they are not compared.
    if (m_name != other.m_name || m_values != other.m_values ||
        m_subkeys.size() != other.m_subkeys.size())
        return false;
    for (std::size_t i = 0; i < m_subkeys.size(); ++i)
        if (!(*m_subkeys[i] == *other.m_subkeys[i]))
            return false;
    return true;
}

// --- the file's text ----------------------------------------------------------------

bool parseHive(std::string_view text, std::string_view rootName, HiveKey &root,
               HiveParseError &error)
{
    root = HiveKey(std::string(rootName));
    error = {};
    std::string converted;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
        static_cast<unsigned char>(text[1]) == 0xFE) {
        // regedit's own exports are UTF-16LE with a byte order mark.
        if (!utf16leToUtf8(text.substr(2), converted)) {
            error.message = "the file starts as UTF-16 but is not UTF-16 text";
            return false;
        }
        text = converted;
    } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (const std::size_t pos = unicode::WellFormedUtf8Length(text); pos < text.size()) {
        // The failing line is one more than the number of newlines before the first bad byte: a
        // bad byte on the third line has two before it, giving 3.
        error.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
        error.message = "the text is not valid UTF-8";
        return false;
    }
    Parser parser{Lines(text), error};
    if (!parser.run(rootName, root)) {
        // A failure part-way through discards any keys already made, leaving an empty root.
        root = HiveKey(std::string(rootName));
        return false;
    }
    // Keys were appended in the order the file listed them; one sort here restores the order that
    // findSubkey and subkey rely on.
    root.sortSubkeys();
    return true;
}

std::string writeHive(const HiveKey &root, std::string_view rootName)
{
    std::string out;
    out += kHeader;
    out += "\n\n";
    std::string path(rootName);
    writeKey(out, root, path, true);
    return out;
}
