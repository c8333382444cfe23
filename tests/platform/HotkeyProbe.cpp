// Another program that wants a system-wide key, for the checks on a real X
// server: it asks for keys through the same SystemGlobalHotkey as Tidewell.
//
//   tidewell_hotkey_probe KEY   asks for KEY (Qt's portable text), says what came
//                               of it and ends: status 0 registered, 1 taken by
//                               another program, 2 not possible
//   tidewell_hotkey_probe --hold
//                               reads one key a line from standard input ("none"
//                               gives the key up) and answers each with
//                               "registered" or the message; writes "pressed" for
//                               each press of the key held; ends with its input
#include "platform/GlobalHotkey.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <iostream>

#include <unistd.h>

namespace
{

QString answer(const QKeySequence &key, const HotkeyResult &result)
{
    return result.ok() ? QStringLiteral("registered") : hotkeyMessage(key, result);
}

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "usage: tidewell_hotkey_probe KEY | --hold\n";
        return 64;
    }
    SystemGlobalHotkey hotkey;

    if (arguments[1] != QLatin1String("--hold")) {
        const QKeySequence key = QKeySequence::fromString(arguments[1], QKeySequence::PortableText);
        const HotkeyResult result = hotkey.registerKey(key);
        say(answer(key, result));
        switch (result.outcome) {
        case HotkeyResult::Outcome::Registered:
            return 0;
        case HotkeyResult::Outcome::Taken:
            return 1;
        case HotkeyResult::Outcome::NotPossible:
            return 2;
        }
        return 2;
    }

    QObject::connect(&hotkey, &GlobalHotkey::pressed, [] { say(QStringLiteral("pressed")); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString text = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            const QKeySequence key =
                text == QLatin1String("none")
                    ? QKeySequence()
                    : QKeySequence::fromString(text, QKeySequence::PortableText);
            say(answer(key, hotkey.registerKey(key)));
        }
    });
    return app.exec();
}
