// The About box: the program's name and version, the maker's copyright notice,
// the support mail and web site links, over the About picture. It can be
// dragged by any point of its surface or of the picture.
#pragma once

#include "dialogs/OwnedDialog.h"

#include <QPoint>

#include <optional>

class LinkLabel;
class QLabel;
class QPushButton;

// "version <major>.<minor>", followed by " (build <revision>)" with at least
// three digits when the revision is above 0.
QString VersionText(int major, int minor, int revision);

class frmAbout : public OwnedDialog
{
    Q_OBJECT
  public:
    explicit frmAbout(const DialogContext &context);

    // The links: the address handed to the desktop, and a message naming it
    // when the desktop cannot open it. The box stays open.
    void supportClicked();
    void webClicked();

    QWidget *Picture1 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Label1 = nullptr; // copyright notice
    QLabel *Label4 = nullptr; // "Support:"
    LinkLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr; // "Web:"
    LinkLabel *Label7 = nullptr;
    QPushButton *Command1 = nullptr; // OK

  protected:
    void closing() override;
    // A press on the box or its picture moves the box with the mouse, through
    // the window system's own move where it has one.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    // Where the pointer holds the box, from its top-left corner, while the box
    // is moved by hand (no system move).
    std::optional<QPoint> m_dragOffset;
};
