#include "platform/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *owner)
    // A dialog to the window system, so that it is transient for its owner and
    // stays in front of it (even of an owner that stays on top); it can still
    // be resized, minimized and maximized like a window.
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                         Qt::WindowCloseButtonHint),
      m_browser(new QTextBrowser(this)), m_back(new QPushButton(tr("&Back"), this)),
      m_forward(new QPushButton(tr("&Forward"), this)),
      m_home(new QPushButton(tr("&Contents"), this))
{
    setWindowTitle(QStringLiteral("Tidewell Help"));
    setObjectName(QStringLiteral("HelpWindow"));

    // Links between the help pages stay in this window; web and mail links go
    // to the desktop's own programs.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);

    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QPushButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(m_home);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    resize(640, 560);

    // Esc closes it, as it closes the dialogs.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpWindow::showFile(const QString &file)
{
    const QFileInfo info(file);
    if (info.isFile() && info.isReadable()) {
        m_browser->clearHistory();
        m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        // The same page again is not reloaded by setSource(); start it from its top.
        m_browser->verticalScrollBar()->setValue(0);
        m_home->setEnabled(true);
        return;
    }
    m_browser->clearHistory();
    m_home->setEnabled(false);
    m_browser->setHtml(tr("<h2>Help is not available</h2>"
                          "<p>The help file could not be found:</p><p><tt>%1</tt></p>"
                          "<p>It belongs in the <tt>help</tt> folder beside the program. "
                          "Installing Tidewell again puts it back.</p>")
                           .arg(file.toHtmlEscaped()));
}
