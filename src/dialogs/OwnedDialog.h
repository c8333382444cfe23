// What the four dialogs share: a fixed-size window owned by the main window
// (it stays in front of it and opens centred on it), shown without blocking
// it and deleted when it closes; places written in twips; the keys a dialog
// answers; and closing steps that run once, whichever way it closes.
#pragma once

#include "dialogs/DialogContext.h"
#include "platform/Twips.h"
#include "shell/APIStuff.h"

#include <QDialog>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class Skin;

class OwnedDialog : public QDialog
{
    Q_OBJECT
  public:
    ~OwnedDialog() override;

    // The dialog's skin control.
    Skin *Skin1 = nullptr;

    // Twips per pixel on this window's screen.
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

  protected:
    // A window named name with the caption, whose client area is clientWidth
    // by clientHeight twips.
    OwnedDialog(const DialogContext &context, const char *name, const QString &caption,
                double clientWidth, double clientHeight);

    // Places the control inside its parent, in twips. A label or check box
    // whose caption needs more room than its place grows to show it whole (a
    // right-aligned label towards its left); a label placed with no width and
    // height takes the size of its text.
    void place(QWidget *control, const TwipsRect &at);
    // A form's layout: each control at its place in twips, in this order.
    struct Place {
        QWidget *control;
        TwipsRect at;
    };
    void place(std::initializer_list<Place> layout);

    // Where the label's caption, in a font wider than the design's, would
    // reach under the first of the controls that follow it on its line, those
    // controls move right just enough to leave a small gap.
    void makeRoomAfter(QLabel *label, std::initializer_list<QWidget *> following);

    // The control, named as the program and its tests call it.
    template <class Control> static Control *named(Control *control, const char *name)
    {
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }

    // The Esc key presses this button; with none, Esc does nothing. The Enter
    // key presses no button of its own accord.
    void setEscapeButton(QAbstractButton *button);

    // The stored skin on this dialog, by the rule every window follows.
    void applyOwnSkin();
    // Stay On Top again for the main window if its check mark is still on,
    // after a dialog that took it out of the topmost band.
    void restoreStayOnTop();

    // The closing steps; run once, when the dialog closes (its buttons, Esc,
    // its close box, or the main window closing).
    virtual void closing() {}

    // The main window, by concern.
    QWidget *mainWindow() const { return m_context.mainWindow; }
    MainDocument &document() { return m_context.document; }
    MainMarks &marks() { return m_context.marks; }
    MainAppearance &appearance() { return m_context.appearance; }
    MainHotkey &hotkeys() { return m_context.hotkey; }
    const Services &services() const { return m_context.services; }
    const QString &programFolder() const { return m_context.programFolder; }
    Workspace &workspace() { return m_context.workspace; }
    APIStuff &api() { return m_api; }

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

  public:
    void done(int result) override;

  private:
    DialogContext m_context;
    APIStuff m_api;
    QAbstractButton *m_escapeButton = nullptr;
    bool m_closed = false;
};
