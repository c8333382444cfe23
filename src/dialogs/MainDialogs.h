// The main window's four dialogs, one of each: asking for one that is open
// brings it to the front without running its opening steps again. Setup
// Options and the About box first take a main window that stays on top out of
// the topmost band; they put it back as they close.
#pragma once

#include "dialogs/DialogContext.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmFixCase.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmParagraph.h"
#include "shell/APIStuff.h"

#include <QObject>
#include <QPointer>

class MainDialogs : public QObject
{
    Q_OBJECT
  public:
    explicit MainDialogs(const DialogContext &context, QObject *parent = nullptr);

    frmFixCase *showFixCase();
    frmParagraph *showParagraph();
    frmOptions *showOptions();
    frmAbout *showAbout();

    // Closes every open dialog; each runs its own closing steps.
    void closeAll();

    // The open dialog of each kind, or nullptr.
    frmFixCase *fixCase() const { return m_fixCase; }
    frmParagraph *paragraph() const { return m_paragraph; }
    frmOptions *options() const { return m_options; }
    frmAbout *about() const { return m_about; }

  private:
    template <class Dialog> Dialog *show(QPointer<Dialog> &open);
    // Before Setup Options and the About box: Stay On Top off for now.
    void releaseStayOnTop();

    DialogContext m_context;
    APIStuff m_api;
    QPointer<frmFixCase> m_fixCase;
    QPointer<frmParagraph> m_paragraph;
    QPointer<frmOptions> m_options;
    QPointer<frmAbout> m_about;
};
