#include "platform/Desktop.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>

namespace
{

const QString ellipsis = QStringLiteral("...");

bool isSeparator(QChar c)
{
    return c == u'/' || c == QDir::separator();
}

// Takes characters away next to the ellipsis, from whichever side is longer,
// until left + "..." + right fits. Surrogate pairs go whole.
QString shortenMiddle(QString left, QString right, const QFontMetrics &metrics, int widthPx)
{
    for (;;) {
        const QString text = left + ellipsis + right;
        if (metrics.horizontalAdvance(text) <= widthPx || (left.isEmpty() && right.isEmpty()))
            return text;
        if (left.size() >= right.size()) {
            int cut = 1;
            if (left.size() >= 2 && left.back().isLowSurrogate() &&
                left.at(left.size() - 2).isHighSurrogate())
                cut = 2;
            left.chop(cut);
        } else {
            int cut = 1;
            if (right.size() >= 2 && right.front().isHighSurrogate() &&
                right.at(1).isLowSurrogate())
                cut = 2;
            right.remove(0, cut);
        }
    }
}

} // namespace

QString compactPath(const QString &path, const QFont &font, int widthPx)
{
    const QFontMetrics metrics(font);
    if (path.isEmpty() || metrics.horizontalAdvance(path) <= widthPx)
        return path;

    const qsizetype n = path.size();

    // The root: a drive ("C:") and/or the leading separators.
    qsizetype rootEnd = 0;
    if (n >= 2 && path[1] == u':' && path[0].isLetter())
        rootEnd = 2;
    while (rootEnd < n && isSeparator(path[rootEnd]))
        ++rootEnd;

    // The last name (a file, or the last folder of a path ending in a separator).
    qsizetype nameEnd = n;
    while (nameEnd > rootEnd && isSeparator(path[nameEnd - 1]))
        --nameEnd;
    qsizetype nameStart = nameEnd;
    while (nameStart > rootEnd && !isSeparator(path[nameStart - 1]))
        --nameStart;

    // Ends of the folders between the root and the name, each with its separators.
    QList<qsizetype> folderEnds;
    for (qsizetype i = rootEnd; i < nameStart;) {
        while (i < nameStart && !isSeparator(path[i]))
            ++i;
        while (i < nameStart && isSeparator(path[i]))
            ++i;
        folderEnds.append(i);
    }

    if (folderEnds.size() < 2) {
        // No folder between the first one and the name: shorten the text itself.
        qsizetype half = (n + 1) / 2;
        if (path[half - 1].isHighSurrogate())
            ++half;
        return shortenMiddle(path.left(half), path.mid(half), metrics, widthPx);
    }

    // Keep as many leading folders as fit (at least the first), then "..." and
    // the name behind the separator that stood before it.
    const QString tail = path.mid(nameStart - 1);
    for (qsizetype kept = folderEnds.size() - 1; kept >= 1; --kept) {
        const QString candidate = path.left(folderEnds[kept - 1]) + ellipsis + tail;
        if (metrics.horizontalAdvance(candidate) <= widthPx)
            return candidate;
    }
    return shortenMiddle(path.left(folderEnds[0]), tail, metrics, widthPx);
}
