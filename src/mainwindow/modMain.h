// The text files behind File > Open and File > Save As.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class QSaveFile;

namespace modMain
{

enum class LineBreak { CrLf, Lf };

struct TextFile {
    QString text; // line breaks as the file has them
    // The kind of the file's first line break; nullopt when it has none.
    std::optional<LineBreak> lineBreak;
};

// The most characters a document takes from a file: the text box slows to a
// crawl long before, and a bigger file is refused before any of it is read.
inline constexpr qint64 kMaxTextLength = qint64(1) << 27;

// CR LF where the program runs on Windows, else LF.
LineBreak PlatformLineBreak();

// Reads the file whole in the system's 8-bit codec or, when its bytes are not
// valid there, as Windows-1252, so that no byte is lost. Raises AppError when
// the file cannot be read, is not a file (a folder, a pipe, a device), or has
// more bytes than a document may hold characters (kMaxTextLength).
TextFile ReadTextFile(const QString &path);

// Writes crlfText, its CR LF pairs turned into lineBreak, in the system's
// codec. The text goes to a temporary file that replaces the file at path only
// once all of it is written and flushed, so a failure leaves the old file
// whole. Raises AppError on any failure; an empty path writes nothing.
void WriteTextFile(const QString &path, QStringView crlfText, LineBreak lineBreak);
// The same through a save file whose name is set (tests hand in one that fails).
void WriteTextFile(QSaveFile &file, QStringView crlfText, LineBreak lineBreak);

// The path up to and including its last separator ("/home/ann/notes.txt"
// gives "/home/ann/"); nullopt for a path without one.
std::optional<QString> FolderOfPath(const QString &path);

} // namespace modMain
