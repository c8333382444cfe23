#include "HotkeyField.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QRadioButton>

namespace
{

// A system-wide key is one combination: each key pressed replaces the one
// before, and the recording ends with it.
class OneKeyEdit final : public QKeySequenceEdit
{
  public:
    using QKeySequenceEdit::QKeySequenceEdit;

  protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Esc alone is no key to choose: it stays the dialog's Cancel.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->ignore();
            return;
        }
        QKeySequenceEdit::keyPressEvent(event);
        const QKeySequence recorded = keySequence();
        if (!recorded.isEmpty())
            setKeySequence(QKeySequence(recorded[0]));
    }
};

} // namespace

HotkeyField::HotkeyField(QWidget *parent) : QWidget(parent)
{
    lblCaption = new QLabel(QStringLiteral("System-wide key for Paste, Cleanse & Copy:"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setTextFormat(Qt::PlainText);
    lblCaption->setWordWrap(true);
    optNone = new QRadioButton(QStringLiteral("&None"), this);
    optNone->setObjectName(QStringLiteral("optNone"));
    optKey = new QRadioButton(QStringLiteral("&Key:"), this);
    optKey->setObjectName(QStringLiteral("optKey"));
    keyEdit = new OneKeyEdit(this);
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    keyEdit->setClearButtonEnabled(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(lblCaption, 0, 0, 1, 4);
    // Two rows, so the field fits under the mail options on its page: the
    // line above the choices says what they are for, or, when there is
    // something to say, why the key cannot be had.
    grid->addWidget(lblStatus, 0, 0, 1, 4);
    grid->addWidget(optNone, 1, 0);
    grid->addWidget(optKey, 1, 1);
    grid->addWidget(keyEdit, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    connect(optKey, &QRadioButton::toggled, this, &HotkeyField::keyToggled);
    // A key chosen anew is not yet known to be taken or refused.
    connect(keyEdit, &QKeySequenceEdit::keySequenceChanged, this, [this] { setStatus(QString()); });
    setKey(QKeySequence());
}

QKeySequence HotkeyField::proposedKey()
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V);
}

void HotkeyField::setKey(const QKeySequence &key, const QString &status)
{
    keyEdit->setKeySequence(key);
    if (key.isEmpty())
        optNone->setChecked(true);
    else
        optKey->setChecked(true);
    keyEdit->setEnabled(optKey->isChecked());
    setStatus(status);
}

QKeySequence HotkeyField::key() const
{
    return optKey->isChecked() ? keyEdit->keySequence() : QKeySequence();
}

void HotkeyField::setStatus(const QString &status)
{
    lblStatus->setText(status);
    lblStatus->setVisible(!status.isEmpty());
    lblCaption->setVisible(status.isEmpty());
}

QString HotkeyField::status() const
{
    return lblStatus->text();
}

void HotkeyField::setUnavailable(const QString &reason)
{
    m_available = false;
    setStatus(reason);
    // The reason stays readable: only the choices are disabled.
    lblCaption->setEnabled(false);
    optNone->setEnabled(false);
    optKey->setEnabled(false);
    keyEdit->setEnabled(false);
}

void HotkeyField::keyToggled(bool on)
{
    keyEdit->setEnabled(on);
    if (!on)
        return;
    if (keyEdit->keySequence().isEmpty())
        keyEdit->setKeySequence(proposedKey());
    keyEdit->setFocus();
}
