// A valid skin file with colours chosen so that each window part can be told
// apart in a picture, and a helper to write it into a folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Each colour field is copied into the text as given, so a test can set a bad value to get an
// invalid file.
struct TestSkin {
    QString name = QStringLiteral("Test");
    QString window = QStringLiteral("#000000");
    QString text = QStringLiteral("#ffffff");
    QString base = QStringLiteral("#102030");
    QString button = QStringLiteral("#405060");
    QString buttonText = QStringLiteral("#f0f0f0");
    QString highlight = QStringLiteral("#0000ff");
    QString highlightText = QStringLiteral("#ffffff");
    QString link = QStringLiteral("#00ffff");
    QString disabled = QStringLiteral("#ff0000");
    QString frame = QStringLiteral("#00ff00");
    int cornerRadius = 0;
    bool gradient = false;
    int borderWidth = 1;

    QByteArray toText() const
    {
        // Each arg call fills the lowest-numbered placeholders still left, and the multi-string
        // overload takes at most nine. So the first call fills %1 to %9, the second fills %10 and
        // %11, and each later call fills the next number in turn, up to %14.
        return QStringLiteral("[skin]\nname = %1\n[colors]\nwindow = %2\ntext = %3\nbase = %4\n"
                              "button = %5\nbutton-text = %6\nhighlight = %7\n"
                              "highlight-text = %8\nlink = %9\ndisabled = %10\nframe = %11\n"
                              "[style]\ncorner-radius = %12\ngradient = %13\nborder-width = %14\n")
            .arg(name, window, text, base, button, buttonText, highlight, highlightText, link)
            .arg(disabled, frame)
            .arg(cornerRadius)
            .arg(gradient ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(borderWidth)
            .toUtf8();
    }
};

// Returns the path on success and an empty string on failure, so callers can test the result with
// isEmpty.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, the same as a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}
