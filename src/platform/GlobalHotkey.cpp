#include "GlobalHotkey.h"

namespace
{

// A key held alone that types or edits would stop doing so in every program:
// without Ctrl, Alt or Meta only the function keys serve.
bool usable(const QKeySequence &key)
{
    if (key.count() != 1)
        return false;
    const QKeyCombination combination = key[0];
    const Qt::Key code = combination.key();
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
        return false;
    default:
        break;
    }
    const bool functionKey = code >= Qt::Key_F1 && code <= Qt::Key_F35;
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    return functionKey ||
           (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier;
}

} // namespace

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
    if (!usable(key)) {
        return HotkeyResult::notPossible(QStringLiteral(
            "Choose one key with Ctrl, Alt or Meta (such as Ctrl+Alt+V), or a function key."));
    }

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
