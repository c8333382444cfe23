// Entry point: a command-line mode when a verb is given, else the window.
#include "CliMain.h"

#include <QApplication>
#include <QMainWindow>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[])
{
    // A verb as the first argument runs the command line before any QApplication exists, so no
    // display is needed.
    if (argc > 1 && isCommandLineVerb(argv[1])) {
        std::ios::sync_with_stdio(false);
        // The program name is dropped, so the verb comes first.
        std::vector<std::string> args(argv + 1, argv + argc);
        return runCommandLine(args, std::cin, std::cout, std::cerr);
    }

    // QApplication takes its own options off argc and argv.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tidewell"));
    QApplication::setApplicationVersion(QStringLiteral(TIDEWELL_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tidewell"));
    window.resize(417, 342);
    window.show();
    return app.exec();
}
