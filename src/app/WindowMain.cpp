// Entry point of tidewell-window, the window half of the program, which
// `tidewell` starts when no verb is given (see CommandMain.cpp).
//
// One environment variable serves scripts/screenshots.sh and the installed
// program's test:
//   TIDEWELL_SCREENSHOT=<file.png>    save the window as a picture once it
//                                     shows, say on standard output where the
//                                     program's files were found, then quit
#include "Clipboard.h"
#include "CommonDialog.h"
#include "Desktop.h"
#include "DesktopEntry.h"
#include "Messages.h"
#include "ProgramPlaces.h"
#include "RegistryStore.h"
#include "Services.h"
#include "Skin.h"
#include "TaskbarWatcher.h"
#include "TerminationSignals.h"
#include "frmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <iostream>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setApplicationVersion(QStringLiteral(TIDEWELL_VERSION));
    // Desktops match the windows to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopEntry::kId));

    SystemClipboard clipboard;
    MessageBoxes messages;
    SystemDesktop desktop;
    SystemCommonDialog commonDialog;
    const std::unique_ptr<RegistryStore> store = createRegistryStore();
    SystemTaskbarWatcher taskbar;
    const QString programFolder = ProgramPlaces::programFolder();
    frmMain window(Services{clipboard, messages, desktop, *store, commonDialog, taskbar},
                   programFolder);
    // Every window of the program wears the main window's icon.
    QApplication::setWindowIcon(window.windowIcon());
    messages.setParent(&window);
    // The desktop ending the program closes the window the ordinary way.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    window.show();

    const QString screenshot = qEnvironmentVariable("TIDEWELL_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(500, &window, [&window, screenshot, programFolder] {
            const bool saved = window.grab().save(screenshot, "PNG");
            if (!saved)
                std::cerr << "tidewell: cannot save " << screenshot.toStdString() << '\n';
            const QString &help = window.helpFile();
            std::cout << "program folder: " << programFolder.toStdString() << "\nskin: "
                      << (window.isSkinned() ? window.Skin1->skinName().toStdString() : "none")
                      << "\nhelp: " << help.toStdString()
                      << (QFileInfo::exists(help) ? "" : " (missing)") << std::endl;
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
