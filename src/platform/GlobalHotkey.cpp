#include "platform/GlobalHotkey.h"

namespace
{

bool isModifierKey(Qt::Key code)
{
    switch (code) {
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// Qt's codes below this one are the characters the keys type.
constexpr int kFirstSpecialKey = 0x01000000;

} // namespace

QString hotkeyRefusal(QKeyCombination combination)
{
    const QString reason = QStringLiteral(
        "A system-wide key needs Ctrl or Meta (such as Ctrl+Alt+V), or is a function key; Alt "
        "with a letter or digit is left to the menus and buttons.");
    const Qt::Key code = combination.key();
    if (isModifierKey(code))
        return reason;
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return QString();
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    if (held & (Qt::ControlModifier | Qt::MetaModifier))
        return QString();
    if (!(held & Qt::AltModifier))
        // A key held alone that types or edits would stop doing so in every program.
        return reason;
    // Alt with a letter or digit opens a menu or presses a button everywhere.
    const bool letterOrDigit =
        code < kFirstSpecialKey && QChar::isLetterOrNumber(static_cast<char32_t>(code));
    return letterOrDigit ? reason : QString();
}

QString hotkeyMessage(const QKeySequence &key, const HotkeyResult &result)
{
    switch (result.outcome) {
    case HotkeyResult::Outcome::Registered:
        return QString();
    case HotkeyResult::Outcome::Taken:
        return key.toString(QKeySequence::NativeText) +
               QStringLiteral(" is used by another program");
    case HotkeyResult::Outcome::NotPossible:
        return result.reason;
    }
    return QString();
}

HotkeyResult GlobalHotkey::registerKey(const QKeySequence &key)
{
    if (key.isEmpty()) {
        unregisterKey();
        return {};
    }
    if (key == m_key)
        return {};
    if (const QString reason = unavailableReason(); !reason.isEmpty())
        return HotkeyResult::notPossible(reason);
    if (key.count() != 1)
        return HotkeyResult::notPossible(hotkeyRefusal(QKeyCombination(Qt::Key_unknown)));
    if (const QString refusal = hotkeyRefusal(key[0]); !refusal.isEmpty())
        return HotkeyResult::notPossible(refusal);

    const QKeySequence before = m_key;
    unregisterKey();
    const HotkeyResult result = grab(key[0]);
    if (result.ok()) {
        m_key = key;
        return result;
    }
    // The key held before was the program's a moment ago: take it back.
    if (!before.isEmpty() && grab(before[0]).ok())
        m_key = before;
    return result;
}

void GlobalHotkey::unregisterKey()
{
    if (m_key.isEmpty())
        return;
    release();
    m_key = QKeySequence();
}
