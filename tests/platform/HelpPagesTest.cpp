// The shipped help pages: every link between them leads somewhere.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{

// A page that cannot be opened reads as empty, so its anchors are simply not found.
QString readPage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(HelpPages, EveryInternalLinkFindsItsPageAndPlace)
{
    const QDir help(QStringLiteral(TIDEWELL_HELP_DIR));
    ASSERT_TRUE(help.exists(QStringLiteral("index.html")));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    // At least two pages are needed for links between them.
    ASSERT_GT(pages.size(), 1);

    // Only href values in double quotes are matched.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    int internalLinks = 0;
    for (const QString &page : pages) {
        const QString html = readPage(help.filePath(page));
        for (const QRegularExpressionMatch &m : href.globalMatch(html)) {
            const QUrl link(m.captured(1));
            if (!link.scheme().isEmpty())
                continue; // a web or mail address
            SCOPED_TRACE((page + QStringLiteral(" -> ") + m.captured(1)).toStdString());
            ++internalLinks;
            // A link that is only "#anchor" refers to the page it is on.
            const QString target = link.path().isEmpty() ? page : link.path();
            ASSERT_TRUE(help.exists(target));
            if (link.hasFragment()) {
                // Anchors must be written as name="...". An id attribute would not be found.
                const QString anchor = QStringLiteral("name=\"%1\"").arg(link.fragment());
                EXPECT_TRUE(readPage(help.filePath(target)).contains(anchor));
            }
        }
    }
    // Fails if the pattern matched no internal link at all.
    EXPECT_GT(internalLinks, 0);
}

} // namespace
