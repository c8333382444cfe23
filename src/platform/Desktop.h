// Small desktop services: keeping a window on top, handing targets to the shell,
// shortening paths to fit, the help window, the beep.
#pragma once

#include <QPointer>
#include <QString>

class QFont;
class QWidget;

// ShellExecute's result codes as shellOpen reports them: a value above 32 means
// the target was handed on; these are the failures it uses.
namespace ShellResult
{
inline constexpr int FileNotFound = 2;   // no such file, or an empty target
inline constexpr int PathNotFound = 3;   // the folder of the file does not exist
inline constexpr int AccessDenied = 5;   // a program or launcher: never started from here
inline constexpr int NoAssociation = 31; // nothing opens this kind of target or operation
inline constexpr int Opened = 42;        // success
} // namespace ShellResult

class Desktop
{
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
//
// shellOpen hands on web and mail addresses (http, https, mailto) and existing
// local files and folders (plain paths or file: URLs) through
// QDesktopServices::openUrl, never through a command line. Programs, scripts and
// desktop launchers are refused, and parameters are not passed to anything.
class SystemDesktop final : public Desktop
{
  public:
    SystemDesktop() = default;
    SystemDesktop(const SystemDesktop &) = delete;
    SystemDesktop &operator=(const SystemDesktop &) = delete;
    ~SystemDesktop() override;

    void setTopMost(QWidget *window, bool onTop) override;
    int shellOpen(const QString &target, const QString &parameters, int showCommand,
                  const QString &directory, const QString &operation) override;
    // One help window, reused; owned by the first owner given, so it closes
    // with the main window.
    void showHelp(const QString &file, QWidget *owner) override;
    void beep() override;

    // The help window once showHelp has made it, else nullptr.
    QWidget *helpWindow() const;

  private:
    QPointer<QWidget> m_helpWindow;
};

// Shortens a path to fit widthPx in the font, keeping its beginning and its file
// name and putting an ellipsis ("...") in place of the folders between; when that
// is still too wide, characters go from the middle. A path that fits comes back
// unchanged; an empty path gives an empty text.
QString compactPath(const QString &path, const QFont &font, int widthPx);
