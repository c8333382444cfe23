// Entry point of tidewell-window, the window half of the program, which
// `tidewell` starts when no verb is given (see CommandMain.cpp).
//
// TIDEWELL_SCREENSHOT and its companions serve scripts/screenshots.sh
// (Screenshot.h).
#include "Clipboard.h"
#include "CommonDialog.h"
#include "Desktop.h"
#include "Messages.h"
#include "RegistryStore.h"
#include "Screenshot.h"
#include "Services.h"
#include "TaskbarWatcher.h"
#include "TerminationSignals.h"
#include "frmMain.h"

#include <QApplication>

#include <iostream>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setApplicationVersion(QStringLiteral(TIDEWELL_VERSION));

    SystemClipboard clipboard;
    MessageBoxes messages;
    SystemDesktop desktop;
    SystemCommonDialog commonDialog;
    const std::unique_ptr<RegistryStore> store = createRegistryStore();
    SystemTaskbarWatcher taskbar;
    frmMain window(Services{clipboard, messages, desktop, *store, commonDialog, taskbar},
                   QCoreApplication::applicationDirPath());
    messages.setParent(&window);
    // The desktop ending the program closes the window the ordinary way.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    window.show();

    scheduleScreenshot(window);
    return app.exec();
}
