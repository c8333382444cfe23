#include "shell/APIStuff.h"

#include "platform/AppError.h"
#include "platform/Desktop.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>

#include <cmath>

void APIStuff::SetTopMost(QWidget *window, bool onTop)
{
    // Stay On Top is a wish, not a promise: a platform that cannot do it leaves
    // the window as it was and nobody is told.
    try {
        m_desktop.setTopMost(window, onTop);
    } catch (...) {
    }
}

bool APIStuff::FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The question is "can its length be read": a regular file (or a link to
    // one) that we may look at. A folder has no length of its own.
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

int APIStuff::ShellOpen(const QString &target, const QString &parameters, int showCommand,
                        const QString &directory, const QString &operation)
{
    return m_desktop.shellOpen(target, parameters, showCommand, directory, operation);
}

QString APIStuff::CompactPathToFit(QWidget *control, const QString &text, unsigned flags)
{
    if (control == nullptr)
        throw AppError(errc::ObjectVariableNotSet, "tidewell.APIStuff",
                       "CompactPathToFit has no control to fit the text to");

    control->setProperty("Tag", text);

    // A label measures its own width; any other control the rectangle of its
    // window on the screen, both ends of which are scaled.
    double left = 0;
    double right = 0;
    if (qobject_cast<QLabel *>(control) != nullptr) {
        right = control->width();
    } else {
        const QRect frame = control->isWindow()
                                ? control->frameGeometry()
                                : QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        left = frame.left();
        right = frame.left() + frame.width();
    }
    // 96 % of the room, each end rounded to the nearest pixel, halves to even
    // (nearbyint in the default rounding mode).
    const int width = static_cast<int>(std::nearbyint(right * 0.96) - std::nearbyint(left * 0.96));

    const QFont font = m_mainWindow != nullptr ? m_mainWindow->font() : control->font();
    const QString fitted = (flags & DT_PATH_ELLIPSIS) != 0 ? compactPath(text, font, width) : text;

    if (fitted != text)
        control->setToolTip(text);
    return fitted;
}

void APIStuff::EditClear(QWidget *editBox)
{
    // Like WM_CLEAR: the box deletes its own selection, so its undo brings the
    // text back; a read-only box or one without a selection keeps its text.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editBox)) {
        if (plain->isReadOnly())
            return;
        QTextCursor cursor = plain->textCursor();
        cursor.removeSelectedText();
        plain->setTextCursor(cursor);
    } else if (auto *rich = qobject_cast<QTextEdit *>(editBox)) {
        if (rich->isReadOnly())
            return;
        QTextCursor cursor = rich->textCursor();
        cursor.removeSelectedText();
        rich->setTextCursor(cursor);
    } else if (auto *line = qobject_cast<QLineEdit *>(editBox)) {
        if (line->isReadOnly() || !line->hasSelectedText())
            return;
        line->del();
    }
}
