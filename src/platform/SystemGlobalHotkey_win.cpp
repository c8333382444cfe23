// Compiled on Windows only: the system-wide key is RegisterHotKey for the
// program's user-interface thread, whose WM_HOTKEY messages a native event
// filter picks out of Qt's message loop.
#include "platform/GlobalHotkey.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <utility>

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

namespace
{

constexpr int kHotkeyId = 0x7457; // any number below 0xC000 that is ours alone

struct VirtualKey {
    UINT code = 0; // 0: none
    UINT modifiers = 0;
};

// The virtual key that types or is key, with Shift when only the shifted
// level of its key types it.
VirtualKey virtualKey(Qt::Key key)
{
    const auto code = static_cast<UINT>(key);
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return {code, 0};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return {VK_F1 + (code - Qt::Key_F1), 0};

    static constexpr std::pair<Qt::Key, UINT> kSpecial[] = {
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Tab, VK_TAB},      {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Pause, VK_PAUSE},  {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Clear, VK_CLEAR},   {Qt::Key_Home, VK_HOME},    {Qt::Key_End, VK_END},
        {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},     {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_Space, VK_SPACE},   {Qt::Key_Menu, VK_APPS},    {Qt::Key_Help, VK_HELP},
    };
    for (const auto &[qtKey, vk] : kSpecial) {
        if (qtKey == key)
            return {vk, 0};
    }

    // Other characters: the key of the current keyboard layout that types it.
    if (code > 0x20 && code <= 0xFFFF) {
        const SHORT found = VkKeyScanW(static_cast<WCHAR>(code));
        if (found == -1)
            return {};
        const UINT shiftState = (static_cast<UINT>(found) >> 8) & 0xFF;
        if ((shiftState & ~1U) != 0)
            return {}; // typed with Ctrl or AltGr: no key of its own
        return {static_cast<UINT>(found) & 0xFF, (shiftState & 1U) != 0 ? UINT(MOD_SHIFT) : 0U};
    }
    return {};
}

} // namespace

class SystemGlobalHotkey::Native final : public QAbstractNativeEventFilter
{
  public:
    explicit Native(SystemGlobalHotkey &owner) : m_owner(owner)
    {
        // Qt takes the filter away again as it is destroyed.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    HotkeyResult grab(QKeyCombination combination)
    {
        const VirtualKey key = virtualKey(combination.key());
        if (key.code == 0)
            return HotkeyResult::notPossible(
                QStringLiteral("This key cannot be used system-wide."));
        // Held down, the key reports once.
        UINT modifiers = key.modifiers | MOD_NOREPEAT;
        const Qt::KeyboardModifiers held = combination.keyboardModifiers();
        if (held & Qt::ShiftModifier)
            modifiers |= MOD_SHIFT;
        if (held & Qt::ControlModifier)
            modifiers |= MOD_CONTROL;
        if (held & Qt::AltModifier)
            modifiers |= MOD_ALT;
        if (held & Qt::MetaModifier)
            modifiers |= MOD_WIN;

        if (!RegisterHotKey(nullptr, kHotkeyId, modifiers, key.code)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HOTKEY_ALREADY_REGISTERED)
                return {HotkeyResult::Outcome::Taken, QString()};
            return HotkeyResult::notPossible(
                QStringLiteral("Windows refused the key (error %1).").arg(error));
        }
        m_registered = true;
        return {};
    }

    void release()
    {
        if (m_registered)
            UnregisterHotKey(nullptr, kHotkeyId);
        m_registered = false;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (!m_registered || eventType != "windows_generic_MSG" || message == nullptr)
            return false;
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY || msg->wParam != static_cast<WPARAM>(kHotkeyId))
            return false;
        QMetaObject::invokeMethod(
            &m_owner, [owner = &m_owner] { emit owner->pressed(); }, Qt::QueuedConnection);
        return true;
    }

  private:
    SystemGlobalHotkey &m_owner;
    bool m_registered = false;
};

SystemGlobalHotkey::SystemGlobalHotkey(QObject *parent)
    : GlobalHotkey(parent), m_native(std::make_unique<Native>(*this))
{
}

SystemGlobalHotkey::~SystemGlobalHotkey()
{
    unregisterKey();
}

QString SystemGlobalHotkey::unavailableReason() const
{
    return QString();
}

HotkeyResult SystemGlobalHotkey::grab(QKeyCombination combination)
{
    return m_native->grab(combination);
}

void SystemGlobalHotkey::release()
{
    m_native->release();
}
