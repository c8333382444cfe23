#include "mainwindow/modMain.h"

#include "engine/Engine.h"
#include "platform/AppError.h"
#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <utility>

#include <cerrno>
#include <cstring>

namespace modMain
{

namespace
{

// Files are read and written in blocks of this size, so that no whole copy of
// the bytes is ever held beside the text.
constexpr qint64 kBlockBytes = qint64{1} << 18;
constexpr qsizetype kPieceUnits = qsizetype{1} << 16;
constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

// The system codec's decoder, able to tell whether the bytes ended inside a
// character (which it keeps waiting for rather than count as an error).
class SystemDecoder final : public QStringDecoder
{
  public:
    SystemDecoder() : QStringDecoder(System, Flag::ConvertInitialBom) {}
    bool endedInsideCharacter() const { return state.remainingChars != 0; }
};

// Windows-1252 is Latin-1 but for 0x80..0x9F. Its five unassigned bytes keep
// their own code points, as Windows itself reads them, so every byte reads.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar *appendWindows1252(QChar *out, QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// Notes the kind of the first line break in bytes given block by block.
class FirstLineBreak
{
  public:
    void feed(QByteArrayView bytes)
    {
        if (m_found || bytes.isEmpty())
            return;
        const void *lf = std::memchr(bytes.data(), '\n', size_t(bytes.size()));
        if (lf == nullptr) {
            m_last = bytes.back();
            return;
        }
        const qsizetype at = static_cast<const char *>(lf) - bytes.data();
        const char before = at > 0 ? bytes[at - 1] : m_last;
        m_found = before == '\r' ? LineBreak::CrLf : LineBreak::Lf;
    }
    std::optional<LineBreak> found() const { return m_found; }
    void reset()
    {
        m_found.reset();
        m_last = '\0';
    }

  private:
    std::optional<LineBreak> m_found = std::nullopt;
    char m_last = '\0';
};

// Reads the file's first `size` bytes from where it stands, handing them on
// block by block; stops early when onBlock returns false, or when the file has
// become shorter.
template <class OnBlock>
void readBlocks(QFile &file, const QString &path, qint64 size, OnBlock &&onBlock)
{
    QByteArray block(qMin(size, kBlockBytes), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        errno = 0;
        const qint64 got = file.read(block.data(), qMin(kBlockBytes, size - done));
        if (got < 0)
            throw fileError(errno, path, FileAccess::Read, file.errorString());
        if (got == 0)
            return;
        done += got;
        if (!onBlock(QByteArrayView(block.constData(), got)))
            return;
    }
}

// Writes the text's pieces through the system codec in blocks.
class BlockWriter
{
  public:
    explicit BlockWriter(QSaveFile &file)
        : m_file(file), m_encoder(QStringConverter::System, QStringConverter::Flag::Stateless),
          m_block(m_encoder.requiredSpace(kPieceUnits), Qt::Uninitialized), m_out(m_block.data())
    {
    }

    // A run of text, cut into pieces that never split a surrogate pair.
    void put(QStringView run)
    {
        while (!run.isEmpty()) {
            qsizetype n = qMin(run.size(), kPieceUnits);
            if (n < run.size() && run[n - 1].isHighSurrogate())
                --n;
            const QStringView piece = run.first(n);
            if (m_encoder.requiredSpace(n) > m_block.size() - (m_out - m_block.data()))
                flush();
            m_out = m_encoder.appendToBuffer(m_out, piece);
            run = run.sliced(n);
        }
    }

    void flush()
    {
        const qint64 length = m_out - m_block.data();
        errno = 0;
        if (length > 0 && m_file.write(m_block.constData(), length) != length)
            throw fileError(errno, m_file.fileName(), FileAccess::Write, m_file.errorString());
        m_out = m_block.data();
    }

  private:
    QSaveFile &m_file;
    QStringEncoder m_encoder;
    QByteArray m_block;
    char *m_out;
};

} // namespace

LineBreak PlatformLineBreak()
{
#ifdef Q_OS_WIN
    return LineBreak::CrLf;
#else
    return LineBreak::Lf;
#endif
}

TextFile ReadTextFile(const QString &path)
{
    // Opening a pipe would wait for a writer, and a device may never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw AppError(errc::PathFileAccessError, "tidewell.modMain",
                       QStringLiteral("Not a file that can be opened as text (%1)")
                           .arg(QDir::toNativeSeparators(path))
                           .toStdString());

    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw fileError(errno, path, FileAccess::Read, file.errorString());
    const qint64 size = file.size();
    if (size > kMaxTextLength)
        throw AppError(errc::OutOfMemory, "tidewell.modMain",
                       QStringLiteral("File too large to open (%1): it holds %2 bytes, and a "
                                      "document holds at most %3 characters")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(size)
                           .arg(kMaxTextLength)
                           .toStdString());

    // One text the size of the file, filled block by block: at most one
    // character comes of each byte (a few more of a broken ending).
    TextFile result{QString(size + 4, Qt::Uninitialized), std::nullopt};
    QChar *const start = result.text.data();
    QChar *out = start;
    const auto room = [&] { return result.text.size() - (out - start); };

    // A byte-order mark at the start says how the file is encoded; it is not text.
    bool atStart = true;
    const auto withoutMark = [&atStart](QByteArrayView bytes) {
        if (std::exchange(atStart, false) && bytes.startsWith(kUtf8Mark))
            return bytes.sliced(kUtf8Mark.size());
        return bytes;
    };

    SystemDecoder decoder;
    FirstLineBreak breaks;
    readBlocks(file, path, size, [&](QByteArrayView bytes) {
        bytes = withoutMark(bytes);
        if (decoder.requiredSpace(bytes.size()) > room())
            throw AppError(errc::InternalError, "tidewell.modMain",
                           "The text does not fit its buffer");
        out = decoder.appendToBuffer(out, bytes);
        breaks.feed(bytes);
        return !decoder.hasError();
    });

    if (decoder.hasError() || decoder.endedInsideCharacter()) {
        errno = 0;
        if (!file.seek(0))
            throw fileError(errno, path, FileAccess::Read, file.errorString());
        out = start;
        breaks.reset();
        atStart = true;
        readBlocks(file, path, size, [&](QByteArrayView bytes) {
            bytes = withoutMark(bytes);
            out = appendWindows1252(out, bytes);
            breaks.feed(bytes);
            return true;
        });
    }
    result.text.truncate(out - start);
    result.lineBreak = breaks.found();
    return result;
}

void WriteTextFile(const QString &path, QStringView crlfText, LineBreak lineBreak)
{
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    WriteTextFile(file, crlfText, lineBreak);
}

void WriteTextFile(QSaveFile &file, QStringView crlfText, LineBreak lineBreak)
{
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw fileError(errno, file.fileName(), FileAccess::Write, file.errorString());

    // Text files carry no byte-order mark: a U+FEFF leading the text would be
    // written as one.
    if (crlfText.startsWith(QChar(0xFEFF)))
        crlfText = crlfText.sliced(1);
    BlockWriter writer(file);
    if (lineBreak == LineBreak::CrLf) {
        writer.put(crlfText);
    } else {
        // Each CR LF loses its CR; a CR alone stays.
        qsizetype from = 0;
        for (qsizetype cr = crlfText.indexOf(u'\r'); cr >= 0;
             cr = crlfText.indexOf(u'\r', cr + 1)) {
            if (cr + 1 < crlfText.size() && crlfText[cr + 1] == u'\n') {
                writer.put(crlfText.sliced(from, cr - from));
                from = cr + 1;
            }
        }
        writer.put(crlfText.sliced(from));
    }
    writer.flush();

    // An unfinished file is thrown away when `file` goes, and the old one stays.
    errno = 0;
    if (!file.commit())
        throw fileError(errno, file.fileName(), FileAccess::Write, file.errorString());
}

std::optional<QString> FolderOfPath(const QString &path)
{
    // Qt writes '/' on every system; Windows also knows '\\'.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(QDir::separator()));
    if (cut < 0)
        return std::nullopt;
    return path.left(cut + 1);
}

} // namespace modMain
