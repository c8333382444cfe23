/*
 * Keeps at most one dialog of each kind, created from the shared context on first request and
 * reused while it lives. The QPointer fields turn null once a dialog is destroyed, so the next
 * request builds a new one.
 */
#include "dialogs/MainDialogs.h"

MainDialogs::MainDialogs(const DialogContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_api(context.services.desktop, context.mainWindow)
{
}

template <class Dialog> Dialog *MainDialogs::show(QPointer<Dialog> &open)
{
    if (!open)
        open = new Dialog(m_context);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

frmFixCase *MainDialogs::showFixCase()
{
    return show(m_fixCase);
}

frmParagraph *MainDialogs::showParagraph()
{
    return show(m_paragraph);
}

frmOptions *MainDialogs::showOptions()
{
    // This is done before showing, so the dialog does not open beneath a topmost main window.
    releaseStayOnTop();
    return show(m_options);
}

frmAbout *MainDialogs::showAbout()
{
    releaseStayOnTop();
    return show(m_about);
}

void MainDialogs::releaseStayOnTop()
{
    if (m_context.marks.isChecked(MainMarks::Mark::StayOnTop))
        m_api.SetTopMost(m_context.mainWindow, false);
}

void MainDialogs::closeAll()
{
    for (OwnedDialog *dialog :
         {static_cast<OwnedDialog *>(m_fixCase), static_cast<OwnedDialog *>(m_paragraph),
          static_cast<OwnedDialog *>(m_options), static_cast<OwnedDialog *>(m_about)}) {
        if (dialog)
            dialog->close();
    }
}
