// Small desktop services: keeping a window on top, handing targets to the shell,
// shortening paths to fit, the help window, the beep.
#pragma once

#include <QString>

class QFont;
class QWidget;

class Desktop {
public:
    virtual ~Desktop() = default;
    // Keeps the window above ordinary windows (or releases it) without moving,
    // resizing or activating it; shows it if hidden.
    virtual void setTopMost(QWidget *window, bool onTop) = 0;
    // Opens a document or address with the program registered for it. Returns a
    // ShellExecute-style result: > 32 success, <= 32 an error code.
    virtual int shellOpen(const QString &target, const QString &parameters, int showCommand,
                          const QString &directory, const QString &operation) = 0;
    // Shows an HTML help file at its default topic; nothing is reported on failure.
    virtual void showHelp(const QString &file, QWidget *owner) = 0;
    virtual void beep() = 0;
};

// The real services through Qt.
class SystemDesktop final : public Desktop {
public:
    void setTopMost(QWidget *window, bool onTop) override;
    int shellOpen(const QString &target, const QString &parameters, int showCommand,
                  const QString &directory, const QString &operation) override;
    void showHelp(const QString &file, QWidget *owner) override;
    void beep() override;
};

// Shortens a path to fit widthPx in the font, keeping its beginning and its file
// name and putting an ellipsis in place of the folders between.
QString compactPath(const QString &path, const QFont &font, int widthPx);
