#include "dialogs/HotkeyField.h"

#include "platform/GlobalHotkey.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <utility>

namespace
{

QKeyCombination combinationOf(const QKeyEvent &event)
{
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier,
                           static_cast<Qt::Key>(event.key()));
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_Meta;
}

// A system-wide key is one combination: each key pressed replaces the one
// before, and the recording ends with it. Keys that keep their work in the
// dialog are never recorded: Esc cancels, Tab moves on, the page keys switch
// pages and Alt with a letter presses the control it belongs to; other keys
// that cannot be a system-wide key are refused with the reason. Either way
// the key shown before stays (the key editor empties itself as soon as a
// modifier goes down).
class OneKeyEdit final : public QKeySequenceEdit
{
  public:
    OneKeyEdit(std::function<void(const QString &)> refused, QWidget *parent)
        : QKeySequenceEdit(parent), m_refused(std::move(refused))
    {
    }

  protected:
    bool event(QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
            type != QEvent::KeyRelease)
            return QKeySequenceEdit::event(event);
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (isModifierKey(key)) {
            if (type == QEvent::KeyPress && !m_recording) {
                m_before = keySequence();
                m_recording = true;
            }
            // Modifiers pressed and let go without a key choose nothing.
            if (type == QEvent::KeyRelease && m_recording && keySequence().isEmpty() &&
                (keyEvent->modifiers() & kHeld) == Qt::NoModifier) {
                keepKeyBefore();
                return true;
            }
            return QKeySequenceEdit::event(event);
        }
        if (type == QEvent::KeyRelease)
            return QKeySequenceEdit::event(event);

        const QKeyCombination combination = combinationOf(*keyEvent);
        const bool onlyShift = (combination.keyboardModifiers() & ~Qt::ShiftModifier) == 0;
        const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) && onlyShift;
        const bool escape = key == Qt::Key_Escape && combination.keyboardModifiers() == 0;
        // Ctrl+Shift+Tab comes as Backtab.
        const QKeyCombination asTab =
            key == Qt::Key_Backtab ? QKeyCombination(combination.keyboardModifiers(), Qt::Key_Tab)
                                   : combination;
        const bool pageKey = HotkeyField::pageKeys().contains(QKeySequence(asTab));
        const QString refusal = hotkeyRefusal(combination);
        const bool passedOn = tab || escape || pageKey;

        if (type == QEvent::ShortcutOverride) {
            // Left to the dialog's shortcuts (access keys, page keys) unless
            // it is a key to record.
            if (passedOn || !refusal.isEmpty()) {
                keepKeyBefore();
                event->ignore();
                return true;
            }
            return QKeySequenceEdit::event(event);
        }
        if (passedOn || !refusal.isEmpty())
            keepKeyBefore();
        if (tab)
            return QWidget::event(event); // the focus moves on, as from any control
        if (passedOn) {
            event->ignore(); // on to the dialog
            return true;
        }
        if (!refusal.isEmpty()) {
            event->accept();
            m_refused(refusal);
            return true;
        }
        QKeySequenceEdit::event(event);
        const QKeySequence recorded = keySequence();
        if (!recorded.isEmpty())
            setKeySequence(QKeySequence(recorded[0]));
        m_recording = false;
        return true;
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        // Modifiers held as the focus left chose nothing either.
        if (m_recording && keySequence().isEmpty())
            keepKeyBefore();
        m_recording = false;
        QKeySequenceEdit::focusOutEvent(event);
    }

  private:
    static constexpr Qt::KeyboardModifiers kHeld =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

    void keepKeyBefore()
    {
        if (m_recording)
            setKeySequence(m_before);
        m_recording = false;
    }

    std::function<void(const QString &)> m_refused;
    QKeySequence m_before;
    bool m_recording = false;
};

} // namespace

QList<QKeySequence> HotkeyField::pageKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
            QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
}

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
    keyEdit = new OneKeyEdit([this](const QString &reason) { setStatus(reason); }, this);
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

bool HotkeyField::keyMissing() const
{
    return optKey->isChecked() && keyEdit->keySequence().isEmpty();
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
