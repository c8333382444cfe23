#include "platform/Desktop.h"

#include "platform/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

SystemDesktop::~SystemDesktop()
{
    // A help window with an owner goes with its owner; one without is ours.
    if (m_helpWindow && m_helpWindow->parent() == nullptr)
        delete m_helpWindow;
}

QWidget *SystemDesktop::helpWindow() const
{
    return m_helpWindow;
}

void SystemDesktop::setTopMost(QWidget *window, bool onTop)
{
    if (window == nullptr)
        return;
    QWidget *top = window->window();
    Qt::WindowFlags flags = top->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // setWindowFlags() re-creates the native window, which hides it and loses its
    // place. Change the flag in place instead: the platform window passes it on
    // (on X11 as a _NET_WM_STATE_ABOVE request, on Windows as SetWindowPos).
    top->overrideWindowFlags(flags);
    if (QWindow *handle = top->windowHandle())
        handle->setFlags(flags);
    if (!top->isVisible()) {
        const bool wasSet = top->testAttribute(Qt::WA_ShowWithoutActivating);
        top->setAttribute(Qt::WA_ShowWithoutActivating, true);
        top->show();
        top->setAttribute(Qt::WA_ShowWithoutActivating, wasSet);
    }
}

namespace
{

// Qt's desktop services say on standard error when the desktop has no program
// for an address or a file ("Unable to detect a launcher for 'mailto:...'").
// The caller tells the user in its own message, so while an opening runs those
// lines are dropped; every other message goes on to the handler before.
class QuietMissingHandler
{
  public:
    QuietMissingHandler() { s_before = qInstallMessageHandler(&filter); }
    ~QuietMissingHandler() { qInstallMessageHandler(s_before); }
    QuietMissingHandler(const QuietMissingHandler &) = delete;
    QuietMissingHandler &operator=(const QuietMissingHandler &) = delete;

  private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg &&
            (text.startsWith(QLatin1String("Unable to detect a launcher for")) ||
             text.startsWith(QLatin1String("Unable to detect a web browser"))))
            return;
        if (s_before != nullptr)
            s_before(type, context, text);
        else
            std::fputs(qPrintable(qFormatLogMessage(type, context, text) + QLatin1Char('\n')),
                       stderr);
    }

    static inline QtMessageHandler s_before = nullptr;
};

bool openUrlQuietly(const QUrl &url)
{
    const QuietMissingHandler quiet;
    return QDesktopServices::openUrl(url);
}

// Files the desktop would run rather than open. Handing one of these to
// QDesktopServices can start a program, which an address or a document never should.
bool isLaunchable(const QFileInfo &info)
{
    static const char *const launchableTypes[] = {
        "application/x-executable",       "application/x-pie-executable",
        "application/x-sharedlib",        "application/x-desktop",
        "application/x-shellscript",      "application/x-ms-dos-executable",
        "application/x-msdownload",       "application/x-msi",
        "application/x-ms-shortcut",      "application/x-bat",
        "application/x-java-archive",     "application/vnd.appimage",
        "application/x-iso9660-appimage",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char *name : launchableTypes) {
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    }
    // An executable text file is a script, whatever its name says.
    return info.isExecutable() && type.inherits(QStringLiteral("text/plain"));
}

int openLocal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return info.absoluteDir().exists() ? ShellResult::FileNotFound : ShellResult::PathNotFound;
    if (!info.isDir() && isLaunchable(info))
        return ShellResult::AccessDenied;
    return openUrlQuietly(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? ShellResult::Opened
               : ShellResult::NoAssociation;
}

// The top-left corner that centres a window of that size on the owner,
// kept on the owner's screen.
QPoint centredOver(const QWidget *owner, const QSize &size)
{
    const QRect over = owner->frameGeometry();
    QRect placed(QPoint(), size);
    placed.moveCenter(over.center());
    if (const QScreen *screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveRight(std::min(placed.right(), room.right()));
        placed.moveBottom(std::min(placed.bottom(), room.bottom()));
        placed.moveLeft(std::max(placed.left(), room.left()));
        placed.moveTop(std::max(placed.top(), room.top()));
    }
    return placed.topLeft();
}

} // namespace

int SystemDesktop::shellOpen(const QString &target, const QString &parameters, int showCommand,
                             const QString &directory, const QString &operation)
{
    // Documents and addresses take no parameters, and how the opening program
    // shows itself is its own affair here.
    Q_UNUSED(parameters);
    Q_UNUSED(showCommand);

    // Only the default action ("open") exists on this desktop.
    if (!operation.isEmpty() && operation.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0)
        return ShellResult::NoAssociation;

    const QString text = target.trimmed();
    if (text.isEmpty())
        return ShellResult::FileNotFound;

    // A scheme has two letters or more, so "C:\..." stays a path.
    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch scheme = schemePattern.match(text);
    if (!scheme.hasMatch()) {
        const QDir base(directory.isEmpty() ? QDir::currentPath() : directory);
        return openLocal(QDir::cleanPath(base.absoluteFilePath(text)));
    }

    const QString name = scheme.captured(1).toLower();
    const QUrl url(text, QUrl::StrictMode);
    if (name == QLatin1String("file")) {
        if (!url.isValid() || !url.isLocalFile())
            return ShellResult::FileNotFound;
        return openLocal(url.toLocalFile());
    }
    if (name != QLatin1String("http") && name != QLatin1String("https") &&
        name != QLatin1String("mailto"))
        return ShellResult::NoAssociation;
    // A bare "mailto:" is fine (a new, empty message); a web address needs a host.
    if (!url.isValid() || (name != QLatin1String("mailto") && url.host().isEmpty()))
        return ShellResult::FileNotFound;
    return openUrlQuietly(url) ? ShellResult::Opened : ShellResult::NoAssociation;
}

void SystemDesktop::showHelp(const QString &file, QWidget *owner)
{
    auto *window = static_cast<HelpWindow *>(m_helpWindow.data());
    if (window == nullptr) {
        QWidget *ownerWindow = owner != nullptr ? owner->window() : nullptr;
        window = new HelpWindow(ownerWindow);
        m_helpWindow = window;
        if (ownerWindow != nullptr)
            window->move(centredOver(ownerWindow, window->size()));
    }
    window->showFile(file);
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void SystemDesktop::beep()
{
    QApplication::beep();
}
