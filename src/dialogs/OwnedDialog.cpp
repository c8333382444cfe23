#include "dialogs/OwnedDialog.h"

#include "platform/CommandFailure.h"
#include "platform/DesignFont.h"
#include "platform/ProgramIcon.h"
#include "settings/Settings.h"
#include "skin/Skin.h"
#include "skin/WindowSkin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

OwnedDialog::OwnedDialog(const DialogContext &context, const char *name, const QString &caption,
                         double clientWidth, double clientHeight)
    // A fixed size: the window manager is asked for a title and a close button
    // only (Qt adds the system menu to a close button), no minimise or maximise
    // button to crowd the caption.
    : QDialog(context.mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_context(context), m_api(context.services.desktop, context.mainWindow)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The forms' own font where a form names none.
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(
        TwipsToPixels({0, 0, clientWidth, clientHeight}, twipsPerPixelX(), twipsPerPixelY())
            .size());
    Skin1 = new Skin(this);
    Skin1->setObjectName(QStringLiteral("Skin1"));
}

OwnedDialog::~OwnedDialog() = default;

double OwnedDialog::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double OwnedDialog::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

void OwnedDialog::place(QWidget *control, const TwipsRect &at)
{
    QRect r = TwipsToPixels(at, twipsPerPixelX(), twipsPerPixelY());
    auto *label = qobject_cast<QLabel *>(control);
    const bool sizedToText = at.width == 0 && at.height == 0;
    if (sizedToText) {
        r.setSize(control->sizeHint());
    } else if ((label && !label->wordWrap()) || qobject_cast<QCheckBox *>(control)) {
        // The design's fonts may be replaced by wider ones here.
        const int needed = control->sizeHint().width();
        if (needed > r.width()) {
            if (label && (label->alignment() & Qt::AlignRight))
                r.setLeft(r.right() + 1 - needed);
            else
                r.setWidth(needed);
        }
    }
    control->setGeometry(r);
}

void OwnedDialog::place(std::initializer_list<Place> layout)
{
    for (const Place &p : layout)
        place(p.control, p.at);
}

void OwnedDialog::makeRoomAfter(QLabel *label, std::initializer_list<QWidget *> following)
{
    if (following.size() == 0)
        return;
    const int gap = static_cast<int>(std::lround(60 / twipsPerPixelX()));
    const int needed = label->x() + label->sizeHint().width() + gap - (*following.begin())->x();
    if (needed <= 0)
        return;
    for (QWidget *control : following)
        control->move(control->x() + needed, control->y());
}

void OwnedDialog::setEscapeButton(QAbstractButton *button)
{
    m_escapeButton = button;
}

void OwnedDialog::applyOwnSkin()
{
    skipOnFailure([&] {
        Settings settings(services().store);
        ApplyWindowSkin(*Skin1, this, settings, programFolder());
    });
}

void OwnedDialog::restoreStayOnTop()
{
    if (marks().isChecked(MainMarks::Mark::StayOnTop))
        m_api.SetTopMost(mainWindow(), true);
}

void OwnedDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (event->modifiers() == Qt::NoModifier && m_escapeButton && m_escapeButton->isEnabled())
            m_escapeButton->click();
        event->accept();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // No button is the default: Enter is left to the control that has it.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void OwnedDialog::showEvent(QShowEvent *event)
{
    // A dialog makes its first button the default one; these have none.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialog::showEvent(event);
}

void OwnedDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        closing();
    }
    QDialog::done(result);
}
