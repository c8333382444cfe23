// Entry point of tidewell-window, the window half of the program, which
// `tidewell` starts when no verb is given (see CommandMain.cpp).
//
// Two environment variables serve scripts/screenshots.sh:
//   TIDEWELL_SKIN=none | <file.skn>   start unskinned, or in that skin
//   TIDEWELL_SCREENSHOT=<file.png>    save the window as a picture once it
//                                     shows, then quit
#include "Clipboard.h"
#include "Desktop.h"
#include "Messages.h"
#include "RegistryStore.h"
#include "Services.h"
#include "frmMain.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <iostream>
#include <memory>
#include <optional>

namespace
{

std::optional<QString> skinFromEnvironment()
{
    const QString chosen = qEnvironmentVariable("TIDEWELL_SKIN");
    if (chosen.isEmpty())
        return std::nullopt;
    if (chosen == QLatin1String("none"))
        return QString();
    return chosen;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setApplicationVersion(QStringLiteral(TIDEWELL_VERSION));

    SystemClipboard clipboard;
    MessageBoxes messages;
    SystemDesktop desktop;
    const std::unique_ptr<RegistryStore> store = createRegistryStore();
    frmMain window(Services{clipboard, messages, desktop, *store},
                   QCoreApplication::applicationDirPath(), skinFromEnvironment());
    messages.setParent(&window);
    window.show();

    const QString screenshot = qEnvironmentVariable("TIDEWELL_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(500, &window, [&window, screenshot] {
            const bool saved = window.grab().save(screenshot, "PNG");
            if (!saved)
                std::cerr << "tidewell: cannot save " << screenshot.toStdString() << '\n';
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
