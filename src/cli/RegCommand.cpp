/*
 * Runs `tidewell reg` query, add and delete against a RegistryStore. runRegCommand calls
 * runOperation, which parses the arguments into Options (parseArguments, then parseKey for KEY)
 * and dispatches to query, add or remove. Reads go through the Key wrapper, which opens a key with
 * query and enumerate rights and closes it when it goes out of scope. Changes go through
 * cRegistry: its class, section and value keys are set before CreateKey, setValue, DeleteValue or
 * DeleteKey. Errors travel as Usage, Failure or AppError exceptions, which runOperation turns into
 * a message on err and exit status 2 or 1.
 */
#include "cli/RegCommand.h"

#include "platform/MessageText.h"

#include "platform/RegistryHive.h"
#include "platform/RegistryStore.h"
#include "settings/cRegistry.h"

#include <charconv>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace
{

// Printed to out in place of any operation when the first or second argument is a help flag; the
// KEY forms and option letters listed here are the ones parseKey and parseArguments accept.
constexpr std::string_view kUsage =
    "usage: tidewell reg query  KEY [/v NAME | /ve] [/s]\n"
    "       tidewell reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]\n"
    "       tidewell reg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "\n"
    "Reads and changes Tidewell's settings, like the reg command.\n"
    "  KEY      HKCU\\path or HKEY_CURRENT_USER\\path, HKCR\\path or HKEY_CLASSES_ROOT\\path\n"
    "  /v NAME  the value NAME          /ve  the key's unnamed (Default) value\n"
    "  /va      every value of the key (delete)\n"
    "  /s       the key and every key below it (query)\n"
    "  /t TYPE  REG_SZ (the default), REG_EXPAND_SZ, REG_BINARY, REG_DWORD,\n"
    "           REG_DWORD_BIG_ENDIAN\n"
    "  /d DATA  a text; a number for REG_DWORD (decimal, or hex after 0x); pairs of\n"
    "           hex digits for REG_BINARY\n"
    "  /f       overwrite or delete without asking\n"
    "\n"
    "Values are written the way Tidewell writes them: a text holding two % signs with\n"
    "something between them is stored as REG_EXPAND_SZ, a REG_DWORD_BIG_ENDIAN number\n"
    "as REG_DWORD, and REG_MULTI_SZ cannot be written. Without /f, overwriting a value\n"
    "or deleting asks first on standard input and goes ahead only on an answer of y.\n"
    "The settings are kept in $TIDEWELL_REGISTRY_DIR, else $XDG_CONFIG_HOME/tidewell,\n"
    "else ~/.config/tidewell.\n";

// A usage error (exit status 2) and a failure of the operation (exit status 1).
struct Usage {
    std::string message;
};
struct Failure {
    std::string message;
};

// Folds only ASCII A to Z and leaves every other byte, including those of multibyte UTF-8
// characters, as it is. Operations, roots, option letters and type names are all compared through
// it, so QUERY and /V are accepted.
std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Converts UTF-8 text for cRegistry; passing the length makes the whole string count, not just the
// part before a first zero byte.
QString qs(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The parsed command line; parseArguments fills it and the operations only read it.
struct Options {
    std::string operation;
    // Set by parseKey to kRegCurrentUser or kRegClassesRoot; rootName is the long form shown in
    // output.
    std::uint32_t root = 0;
    std::string rootName;
    std::string path;                // below the root, without a trailing backslash
    std::optional<std::string> name; // /v NAME, or "" for /ve
    bool allValues = false;
    bool recursive = false;
    bool force = false;
    // The /t text as typed, checked only by add; data is the /d text, whose UTF-8 is checked by
    // dataFor according to the type.
    std::optional<std::string> type;
    std::optional<std::string> data;

    // For example, HKEY_CURRENT_USER with path Software\App gives HKEY_CURRENT_USER\Software\App,
    // and an empty path gives the root name alone.
    std::string keyName() const { return path.empty() ? rootName : rootName + "\\" + path; }
    std::string valueName() const
    {
        // Needs name to be set: the empty name of /ve shows as (Default), and any other name
        // appears in single quotes, as in 'Font'.
        return name->empty() ? std::string("(Default)") : "'" + *name + "'";
    }
};

void parseKey(const std::string &key, Options &options)
{
    // Without a backslash, find gives npos and substr takes the whole key as the root. Path then
    // stays empty, so KEY names the root itself.
    const std::size_t slash = key.find('\\');
    // The root is matched in any case: hkcu\x and HKEY_Current_User\x both select the current user
    // root.
    const std::string head = lower(key.substr(0, slash));
    if (head == "hkcu" || head == "hkey_current_user") {
        options.root = kRegCurrentUser;
        options.rootName = "HKEY_CURRENT_USER";
    } else if (head == "hkcr" || head == "hkey_classes_root") {
        options.root = kRegClassesRoot;
        options.rootName = "HKEY_CLASSES_ROOT";
    } else {
        throw Usage{"KEY must start with HKCU, HKEY_CURRENT_USER, HKCR or HKEY_CLASSES_ROOT, "
                    "not '" +
                    key + "'"};
    }
    if (slash != std::string::npos)
        options.path = key.substr(slash + 1);
    if (!options.path.empty() && options.path.back() == '\\')
        options.path.pop_back();
    std::vector<std::string> parts;
    // The key is refused when splitKeyPath reports failure or when a non-empty path yields no
    // parts.
    if (!splitKeyPath(options.path, parts) || (!options.path.empty() && parts.empty()))
        throw Usage{"bad key path '" + key + "' (an empty part between backslashes?)"};
}

// Expects args to be non-empty, which runOperation checks. args[0] is the operation, args[1] is
// KEY, and the rest are options with their values. Only the options that suit the operation are
// taken, and each at most once.
Options parseArguments(const std::vector<std::string> &args)
{
    Options options;
    options.operation = lower(args[0]);
    if (options.operation != "query" && options.operation != "add" && options.operation != "delete")
        throw Usage{"unknown operation '" + args[0] + "' (query, add or delete)"};
    if (args.size() < 2)
        throw Usage{"KEY is missing"};
    // The data is checked by its type later; everything else must be text.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (!isValidUtf8(args[i]) && lower(args[i - 1]) != "/d" && lower(args[i - 1]) != "-d")
            throw Usage{"the arguments must be UTF-8 text"};
    // KEY is parsed before the options, so a bad KEY is reported even when an option would also be
    // wrong.
    parseKey(args[1], options);

    // Padding with spaces makes the search match whole option letters only. /v looks for " v ",
    // which occurs in " v ve s ", while /e looks for " e " and finds nothing.
    const std::string allowed = options.operation == "query" ? " v ve s "
                                : options.operation == "add" ? " v ve t d f "
                                                             : " v ve va f ";
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // An option begins with / or - and has at least one letter after it, so "/" alone or a
        // second KEY is an error.
        if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-'))
            throw Usage{"unexpected argument '" + arg + "'"};
        // Options are case-blind: /VE and -ve both become ve.
        const std::string option = lower(arg.substr(1));
        if (allowed.find(" " + option + " ") == std::string::npos)
            throw Usage{"/" + option + " does not go with reg " + options.operation};
        // Takes the next argument as the value, whatever it looks like, and advances i so the loop
        // does not read it again. In /d /f, for example, the data is the text /f.
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw Usage{"/" + option + " needs a value"};
            return args[++i];
        };
        // Rejects a second /s, /f, /t or /d; for /t and /d this check runs before value() consumes
        // the next argument.
        const auto once = [&](bool given) {
            if (given)
                throw Usage{"/" + option + " is given twice"};
        };
        if (option == "v" || option == "ve" || option == "va") {
            // Also catches a repeated /v, since the first one has already set name.
            if (options.name || options.allValues)
                throw Usage{"give only one of /v, /ve and /va"};
            if (option == "v") {
                options.name = value();
                if (!isValidValueName(*options.name))
                    throw Usage{"a value name cannot hold a line break or a zero byte"};
            } else if (option == "ve") {
                // An empty name stands for the key's unnamed (Default) value in every operation
                // below.
                options.name = std::string();
            } else {
                options.allValues = true;
            }
        } else if (option == "s") {
            once(options.recursive);
            options.recursive = true;
        } else if (option == "f") {
            once(options.force);
            options.force = true;
        } else if (option == "t") {
            once(options.type.has_value());
            options.type = value();
        } else if (option == "d") {
            once(options.data.has_value());
            options.data = value();
        }
    }
    return options;
}

// --- showing values ------------------------------------------------------------------

std::string typeName(std::uint32_t type)
{
    // Indexed by the type number itself, so the order of the entries matters. Type 4 gives
    // REG_DWORD, and a type past the end, such as 12, is shown in hex as 0xc.
    static const char *const names[] = {"REG_NONE",
                                        "REG_SZ",
                                        "REG_EXPAND_SZ",
                                        "REG_BINARY",
                                        "REG_DWORD",
                                        "REG_DWORD_BIG_ENDIAN",
                                        "REG_LINK",
                                        "REG_MULTI_SZ",
                                        "REG_RESOURCE_LIST",
                                        "REG_FULL_RESOURCE_DESCRIPTOR",
                                        "REG_RESOURCE_REQUIREMENTS_LIST",
                                        "REG_QWORD"};
    if (type < std::size(names))
        return names[type];
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", type);
    return buffer;
}

std::string hexNumber(std::uint64_t n)
{
    char buffer[24];
    // Lower-case hex with a 0x prefix, so 255 gives 0xff; 24 bytes hold the prefix, sixteen digits
    // and the terminator.
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(n));
    return buffer;
}

// Formats stored bytes by type for query output. Text types stop at the first zero byte.
// REG_MULTI_SZ drops up to two trailing zero bytes and shows the zeros between strings as \0, so
// a,0,b,0,0 shows as a\0b. The number types read up to 4 or 8 bytes, fewer when the data is
// shorter. Anything else is upper-case hex pairs, so bytes 0A FF show as 0AFF.
std::string showData(std::uint32_t type, const std::string &data)
{
    // Byte i is shifted left by 8 times i: bytes 01 02 00 00 give 0x201.
    const auto littleEndian = [&](std::size_t bytes) {
        std::uint64_t n = 0;
        for (std::size_t i = 0; i < bytes && i < data.size(); ++i)
            n |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * i);
        return n;
    };
    switch (type) {
    case kRegSz:
    case kRegExpandSz:
        return data.substr(0, data.find('\0'));
    case kRegMultiSz: {
        std::string text = data;
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        std::string shown;
        for (char c : text)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        return shown;
    }
    case kRegDword:
        return hexNumber(littleEndian(4));
    case kRegDwordBigEndian: {
        // Bytes are taken most significant first: 00 00 01 00 give 0x100.
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
            n = (n << 8) | static_cast<unsigned char>(data[i]);
        return hexNumber(n);
    }
    case kRegQword:
        return hexNumber(littleEndian(8));
    default: {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string shown;
        for (char c : data) {
            shown += kDigits[static_cast<unsigned char>(c) >> 4];
            shown += kDigits[static_cast<unsigned char>(c) & 0xF];
        }
        return shown;
    }
    }
}

// An open key that is closed again however the command ends.
class Key
{
  public:
    // Opens with query and enumerate rights only, so a Key reads and lists but never changes
    // anything. The result is kept for result() instead of being thrown, which lets callers tell a
    // missing key from other failures.
    Key(RegistryStore &store, std::uint32_t root, const std::string &path) : m_store(store)
    {
        m_result = store.openKey(root, path, kKeyQueryValue | kKeyEnumerateSubKeys, m_key);
    }
    ~Key()
    {
        // Only a key that opened is closed.
        if (m_result == kRegOk)
            m_store.closeKey(m_key);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;

    std::int32_t result() const { return m_result; }

    // The first query passes no buffer and only asks for the size. The loop then reads into a
    // buffer of that size, retrying up to 8 times while the store answers kRegMoreData with a new
    // size, as happens when the value grows between calls. Returns true only on kRegOk, and data
    // ends at the size last reported. A zero-size value skips the loop and succeeds with empty
    // data when the first query gave kRegOk.
    bool read(const std::string &name, std::uint32_t &type, std::string &data)
    {
        std::uint32_t size = 0;
        std::int32_t r = m_store.queryValue(m_key, name, type, nullptr, size);
        if (r != kRegOk && r != kRegMoreData)
            return false;
        data.clear();
        for (int attempt = 0; size > 0 && attempt < 8; ++attempt) {
            data.resize(size);
            std::uint32_t room = size;
            r = m_store.queryValue(m_key, name, type, reinterpret_cast<std::uint8_t *>(data.data()),
                                   room);
            size = room;
            if (r != kRegMoreData)
                break;
        }
        data.resize(size);
        return r == kRegOk;
    }
    std::vector<std::string> valueNames()
    {
        std::vector<std::string> names;
        std::string name;
        // Counts up from index 0 and stops at the first result other than kRegOk, whatever its
        // reason.
        for (std::uint32_t i = 0; m_store.enumValue(m_key, i, name) == kRegOk; ++i)
            names.push_back(name);
        return names;
    }
    // The name as it was created, for a name given in any case.
    std::string storedName(const std::string &name)
    {
        // Names are compared after foldName; when no stored name matches, the name comes back as
        // given.
        const std::string folded = foldName(name);
        for (const std::string &stored : valueNames())
            if (foldName(stored) == folded)
                return stored;
        return name;
    }
    std::vector<std::string> subkeyNames()
    {
        std::vector<std::string> names;
        std::string name;
        for (std::uint32_t i = 0; m_store.enumKey(m_key, i, name) == kRegOk; ++i)
            names.push_back(name);
        return names;
    }

  private:
    RegistryStore &m_store;
    RegistryStore::Key m_key = 0;
    std::int32_t m_result;
};

// Turns a Key that did not open into a Failure. A missing key gets its own message, and any other
// result is named by its number.
void openOrFail(Key &key, const std::string &keyName)
{
    if (key.result() == kRegNotFound)
        throw Failure{"the key " + keyName + " does not exist"};
    if (key.result() != kRegOk)
        throw Failure{"cannot open the key " + keyName + " (error " + std::to_string(key.result()) +
                      ")"};
}

void showValue(std::ostream &out, const std::string &name, std::uint32_t type,
               const std::string &data)
{
    // Each value is one line of fields separated by four spaces, as "    Font    REG_SZ    Arial";
    // an empty name shows as (Default).
    out << "    " << (name.empty() ? "(Default)" : name) << "    " << typeName(type) << "    "
        << showData(type, data) << "\n";
}

std::string below(const std::string &path, const std::string &name)
{
    // Joins a path and a subkey name: an empty path and a give a, while x and a give x\a.
    return path.empty() ? name : path + "\\" + name;
}

// --- the operations -------------------------------------------------------------------

// Every value of the key, then (with /s) every key below it in turn.
void showTree(RegistryStore &store, const Options &options, const std::string &path,
              std::ostream &out)
{
    // Opens each key on its own and lists its subkeys before descending. The output is therefore
    // depth-first, with every key printed before the keys below it.
    Key key(store, options.root, path);
    if (key.result() != kRegOk)
        return; // deleted meanwhile
    const std::string keyName = path.empty() ? options.rootName : options.rootName + "\\" + path;
    out << keyName << "\n";
    for (const std::string &name : key.valueNames()) {
        std::uint32_t type;
        std::string data;
        // Values that cannot be read are left out, not reported.
        if (key.read(name, type, data))
            showValue(out, name, type, data);
    }
    out << "\n";
    for (const std::string &sub : key.subkeyNames())
        showTree(store, options, below(path, sub), out);
}

// Returns how many keys in the subtree hold the named value. A key is printed only when it holds
// the value, and a key that cannot be opened adds 0.
int findValue(RegistryStore &store, const Options &options, const std::string &path,
              std::ostream &out)
{
    Key key(store, options.root, path);
    if (key.result() != kRegOk)
        return 0;
    int matches = 0;
    std::uint32_t type;
    std::string data;
    if (key.read(*options.name, type, data)) {
        out << (path.empty() ? options.rootName : options.rootName + "\\" + path) << "\n";
        // Shows the name in its stored letter case, which can differ from the /v text.
        showValue(out, key.storedName(*options.name), type, data);
        out << "\n";
        ++matches;
    }
    for (const std::string &sub : key.subkeyNames())
        matches += findValue(store, options, below(path, sub), out);
    return matches;
}

int query(RegistryStore &store, const Options &options, std::ostream &out)
{
    // The key is opened first in every mode, so a missing KEY fails the same way whether or not /v
    // or /s is given.
    Key key(store, options.root, options.path);
    openOrFail(key, options.keyName());
    if (options.name && options.recursive) {
        std::ostringstream found; // shown only when there is something to show
        // The search writes into found first, so a search with no match writes nothing to out
        // before failing.
        const int matches = findValue(store, options, options.path, found);
        if (matches == 0)
            throw Failure{"no value " + options.valueName() + " in " + options.keyName() +
                          " or below it"};
        // For example, two matches end with "End of search: 2 match(es) found."
        out << "\n" << found.str() << "End of search: " << matches << " match(es) found.\n";
    } else if (options.name) {
        std::uint32_t type;
        std::string data;
        if (!key.read(*options.name, type, data))
            throw Failure{"the key " + options.keyName() + " has no value " + options.valueName()};
        out << "\n" << options.keyName() << "\n";
        showValue(out, key.storedName(*options.name), type, data);
        out << "\n";
    } else if (options.recursive) {
        out << "\n";
        showTree(store, options, options.path, out);
    } else {
        // Without /v or /s the output is the key's readable values, a blank line only if any was
        // shown, then the full name of each direct subkey, one per line.
        out << "\n" << options.keyName() << "\n";
        bool any = false;
        for (const std::string &name : key.valueNames()) {
            std::uint32_t type;
            std::string data;
            if (key.read(name, type, data)) {
                showValue(out, name, type, data);
                any = true;
            }
        }
        if (any)
            out << "\n";
        for (const std::string &sub : key.subkeyNames())
            out << options.keyName() << "\\" << sub << "\n";
    }
    return 0;
}

// Asks on err, reads the answer from in: only y goes ahead.
void confirm(std::istream &in, std::ostream &err, const std::string &question)
{
    // The question is flushed before reading, so it appears while the command waits for input.
    err << question << " " << std::flush;
    std::string answer;
    // At end of input the answer stays empty and only a line break is added to err, so the empty
    // answer refuses.
    if (!std::getline(in, answer))
        err << "\n";
    // Leading spaces and tabs are skipped and only the first character counts. "yes", " Y" and
    // "yup" go ahead, while "no", an empty line and end of input throw Failure.
    const std::size_t first = answer.find_first_not_of(" \t");
    if (first == std::string::npos || (answer[first] != 'y' && answer[first] != 'Y'))
        throw Failure{"nothing was changed (add /f to go ahead without asking)"};
}

// Turns the /d text into the Variant for the chosen type. options.type must be set because the
// error message names it, which is why add passes a copy with REG_SZ filled in.
Variant dataFor(std::int32_t type, const Options &options)
{
    const std::string data = options.data.value_or(std::string());
    const auto bad = [&](const std::string &expected) {
        return Failure{"bad data for " + *options.type + ": '" + shortForMessage(data) + "' (" +
                       expected + ")"};
    };
    switch (type) {
    case cRegistry::RegDword:
    case cRegistry::RegDwordBigEndian: {
        // A number type without /d stores 0.
        if (!options.data)
            return Variant(0);
        std::uint64_t n = 0;
        // Hex needs at least one digit after 0x, so "0x" alone falls through to decimal and fails
        // at the x.
        const bool hex = data.size() > 2 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X');
        // A leading minus is allowed for decimal only, down to -2147483648: n may reach 0x80000000
        // when negative and 0xFFFFFFFF otherwise.
        const bool negative = !hex && !data.empty() && data[0] == '-';
        const char *begin = data.data() + (hex ? 2 : negative ? 1 : 0);
        const char *end = data.data() + data.size();
        // from_chars must use every character. "12a" stops early, an empty number leaves begin
        // equal to end, and a value too big for 64 bits returns an error.
        const auto [stop, error] = std::from_chars(begin, end, n, hex ? 16 : 10);
        if (begin == end || error != std::errc() || stop != end ||
            n > (negative ? 0x80000000ull : 0xFFFFFFFFull))
            throw bad("a number from 0 to 4294967295, decimal or hex after 0x");
        // Negative numbers wrap into 32 bits. -1 gives n = 1 and bits 0xFFFFFFFF, as does
        // 4294967295, and both are stored as the int32 value -1.
        const std::uint32_t bits = static_cast<std::uint32_t>(negative ? (0 - n) : n);
        return Variant(static_cast<std::int32_t>(bits));
    }
    case cRegistry::RegBinary: {
        QByteArray bytes;
        // Each byte takes exactly two hex digits, so an odd length is refused; empty data gives an
        // empty value.
        if (data.size() % 2 != 0)
            throw bad("pairs of hex digits");
        for (std::size_t i = 0; i < data.size(); i += 2) {
            unsigned value = 0;
            // Each pair is parsed on its own and must be used up. 1G stops after the 1 and is
            // refused, while 0a and 0A both give byte 10.
            const auto [stop, error] =
                std::from_chars(data.data() + i, data.data() + i + 2, value, 16);
            if (error != std::errc() || stop != data.data() + i + 2)
                throw bad("pairs of hex digits");
            bytes.append(static_cast<char>(value));
        }
        return Variant::fromBytes(bytes);
    }
    default:
        // Text types need UTF-8 here because parseArguments let the /d value through unchecked.
        if (!isValidUtf8(data))
            throw bad("UTF-8 text");
        return Variant(qs(data));
    }
}

int add(RegistryStore &store, const Options &options, std::istream &in, std::ostream &out,
        std::ostream &err)
{
    // Without /v or /ve there is no value for /t or /d to describe.
    if ((options.type || options.data) && !options.name)
        throw Usage{"/t and /d need /v NAME or /ve"};
    cRegistry reg(store);
    reg.setClassKey(static_cast<std::int32_t>(options.root));
    reg.setSectionKey(qs(options.path));
    // With no value named, add only creates the key.
    if (!options.name) {
        reg.CreateKey();
        out << "The operation completed successfully.\n";
        return 0;
    }

    // A missing /t means REG_SZ. The comparison is in lower case, so REG_DWORD and reg_dword are
    // the same.
    const std::string type = lower(options.type.value_or("REG_SZ"));
    std::int32_t valueType;
    if (type == "reg_sz")
        valueType = cRegistry::RegSz;
    else if (type == "reg_expand_sz")
        valueType = cRegistry::RegExpandSz;
    else if (type == "reg_binary")
        valueType = cRegistry::RegBinary;
    else if (type == "reg_dword" || type == "reg_dword_little_endian")
        valueType = cRegistry::RegDword;
    else if (type == "reg_dword_big_endian")
        valueType = cRegistry::RegDwordBigEndian;
    else if (type == "reg_multi_sz")
        throw Failure{"REG_MULTI_SZ cannot be written: Tidewell's settings store reads it but "
                      "has no way to write it"};
    else
        throw Failure{"unknown or unsupported type '" + *options.type +
                      "' (REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_DWORD_BIG_ENDIAN)"};
    // A copy with type filled in lets dataFor name REG_SZ in its message when /t was not given.
    Options named = options;
    if (!named.type)
        named.type = "REG_SZ";
    // The data is checked before any question, so bad data fails without asking.
    const Variant value = dataFor(valueType, named);

    // Asks only when the key opens and the value can be read, so a new value or a new key goes
    // ahead without asking.
    if (!options.force) {
        Key key(store, options.root, options.path);
        std::uint32_t storedType;
        std::string data;
        if (key.result() == kRegOk && key.read(*options.name, storedType, data))
            confirm(in, err,
                    "Value " + (options.name->empty() ? std::string("(Default)") : *options.name) +
                        " exists, overwrite(Yes/No)?");
    }
    // setValue is called last, after the value name and type are set on reg.
    reg.setValueKey(qs(*options.name));
    reg.setValueType(valueType);
    reg.setValue(value);
    out << "The operation completed successfully.\n";
    return 0;
}

// The key and every key below it, deepest first: the store deletes only keys that
// have no subkeys left.
void deleteTree(cRegistry &reg, const QString &section)
{
    // The recursion changes the section key, so it is set again before DeleteKey. For a key a with
    // subkey b holding c, the deletions run a\b\c, then a\b, then a.
    reg.setSectionKey(section);
    QStringList subkeys;
    std::int32_t count = 0;
    // Subkeys are listed before any of them is deleted.
    reg.EnumerateSections(subkeys, count);
    for (const QString &sub : subkeys)
        deleteTree(reg, section + QLatin1Char('\\') + sub);
    reg.setSectionKey(section);
    reg.DeleteKey();
}

int remove(RegistryStore &store, const Options &options, std::istream &in, std::ostream &out,
           std::ostream &err)
{
    // A bare root such as HKCU is refused as a key to delete, but HKCU /v NAME or HKCU /va may
    // still delete its values.
    if (options.path.empty() && !options.name && !options.allValues)
        throw Usage{"a root key cannot be deleted"};
    std::vector<std::string> values;
    {
        // Checks with a read-only key that KEY and the named value exist before asking anything,
        // and lists the values for /va. The block ends the Key before cRegistry makes any change.
        Key key(store, options.root, options.path);
        openOrFail(key, options.keyName());
        std::uint32_t type;
        std::string data;
        if (options.name && !key.read(*options.name, type, data))
            throw Failure{"the key " + options.keyName() + " has no value " + options.valueName()};
        if (options.allValues)
            values = key.valueNames();
    }
    cRegistry reg(store);
    reg.setClassKey(static_cast<std::int32_t>(options.root));
    reg.setSectionKey(qs(options.path));
    if (options.name) {
        if (!options.force)
            confirm(in, err,
                    "Delete the registry value " +
                        (options.name->empty() ? std::string("(Default)") : *options.name) +
                        " (Yes/No)?");
        reg.setValueKey(qs(*options.name));
        reg.DeleteValue();
    } else if (options.allValues) {
        if (!options.force)
            confirm(in, err,
                    "Delete all values under the registry key " + options.keyName() + " (Yes/No)?");
        // Deletes the names listed while the key was open, not a fresh listing.
        for (const std::string &name : values) {
            reg.setValueKey(qs(name));
            reg.DeleteValue();
        }
    } else {
        if (!options.force)
            confirm(in, err,
                    "Permanently delete the registry key " + options.keyName() + " (Yes/No)?");
        // deleteTree starts from path and removes the keys below it before the key itself.
        deleteTree(reg, qs(options.path));
    }
    out << "The operation completed successfully.\n";
    return 0;
}

bool isHelp(const std::string &arg)
{
    // Recognised as the operation or as the first argument after it, as in reg query /?.
    return arg == "/?" || arg == "-?" || arg == "--help" || arg == "-h";
}

} // namespace

namespace
{

// changes: set when the operation changes the store (add, delete).
int runOperation(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                 std::ostream &err, RegistryStore &store, bool &changes)
{
    // AppError carries a description and a number and is reported with both.
    try {
        if (args.empty())
            throw Usage{"an operation is missing (query, add or delete)"};
        // Help wins over everything else in the first two arguments, so reg /? and reg add /? both
        // print the usage and return 0.
        if (isHelp(args[0]) || (args.size() > 1 && isHelp(args[1]))) {
            out << kUsage;
            return 0;
        }
        const Options options = parseArguments(args);
        // Set before the operation runs, so it is true for add and delete even when they then
        // fail; runRegCommand also checks the status.
        changes = options.operation != "query";
        if (options.operation == "query")
            return query(store, options, out);
        if (options.operation == "add")
            return add(store, options, in, out, err);
        return remove(store, options, in, out, err);
    } catch (const Usage &usage) {
        // Usage errors add a hint and give status 2; every other error gives 1.
        err << "tidewell reg: " << usage.message << " (try tidewell reg /?)\n";
        return 2;
    } catch (const Failure &failure) {
        err << "tidewell reg: " << failure.message << "\n";
        return 1;
    } catch (const AppError &error) {
        err << "tidewell reg: " << error.description << " - " << error.number << "\n";
        return 1;
    }
}

} // namespace

int runRegCommand(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                  std::ostream &err, RegistryStore &store)
{
    bool changes = false;
    const int status = runOperation(args, in, out, err, store, changes);
    // Flushing here catches a write error on out that the operation itself did not see.
    if (!out.flush()) {
        // A change that was made stays made: only its message was lost. What a query
        // writes is its result, so there the failure is the command's.
        if (changes && status == 0) {
            err << "tidewell reg: cannot write standard output (the change was made)\n";
            return 0;
        }
        // Every other case becomes 1 here, so a usage error followed by a failed flush of out also
        // ends with 1 rather than 2.
        err << "tidewell reg: cannot write standard output\n";
        return 1;
    }
    return status;
}

int runRegCommand(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
                  std::ostream &err)
{
    // The store reports its warnings through the callback, which writes them to err one per line.
    const auto store =
        createRegistryStore([&err](const std::string &message) { err << message << "\n"; });
    return runRegCommand(args, in, out, err, *store);
}
