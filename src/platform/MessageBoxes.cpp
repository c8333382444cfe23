/*
 * Shows each message as a modal Qt message box titled Tidewell over the stored parent, mapping the
 * program's icon kinds onto Qt's.
 */
#include "platform/Messages.h"

#include <QMessageBox>

namespace
{

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enum, which shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxes::showMessage(MessageIcon icon, const QString &text)
{
    QMessageBox box(boxIcon(icon), QStringLiteral("Tidewell"), QString(), QMessageBox::Ok,
                    m_parent);
    // Messages carry user text (paths, "> " markers); never let it be read as rich text.
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    // Windows line ends are reduced to plain newlines before display.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    box.exec();
}
