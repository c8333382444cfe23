// Entry point of tidewell-window, the window half of the program, which
// `tidewell` starts when no verb is given (see CommandMain.cpp).
//
// TIDEWELL_SCREENSHOT and its companions serve scripts/screenshots.sh
// (Screenshot.h) and the installed program's test, which reads where the
// window found its files on standard output once the picture is taken.
#include "app/Screenshot.h"
#include "core/Workspace.h"
#include "mainwindow/frmMain.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/Desktop.h"
#include "platform/DesktopEntry.h"
#include "platform/GlobalHotkey.h"
#include "platform/Messages.h"
#include "platform/ProgramPlaces.h"
#include "platform/RegistryStore.h"
#include "platform/Services.h"
#include "platform/TaskbarWatcher.h"
#include "platform/TerminationSignals.h"
#include "skin/Skin.h"

#include <QApplication>
#include <QFileInfo>

#include <iostream>
#include <memory>

namespace
{

void reportProgramFiles(frmMain &window, const QString &programFolder)
{
    const QString &help = window.helpFile();
    std::cout << "program folder: " << programFolder.toStdString() << "\nskin: "
              << (window.isSkinned() ? window.mainSkin().skinName().toStdString() : "none")
              << "\nhelp: " << help.toStdString() << (QFileInfo::exists(help) ? "" : " (missing)")
              << std::endl;
}

} // namespace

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
    SystemGlobalHotkey hotkey;
    Workspace workspace;
    frmMain window(Services{clipboard, messages, desktop, *store, commonDialog, taskbar, hotkey},
                   workspace, programFolder);
    // Every window of the program wears the main window's icon.
    QApplication::setWindowIcon(window.windowIcon());
    messages.setParent(&window);
    // The desktop ending the program closes the window the ordinary way.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    window.show();

    scheduleScreenshot(window);
    const int status = app.exec();
    if (qEnvironmentVariableIsSet("TIDEWELL_SCREENSHOT"))
        reportProgramFiles(window, programFolder);
    return status;
}
