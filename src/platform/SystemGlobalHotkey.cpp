// The system-wide key on X11: a passive grab of the key on the root window,
// once for each state of Caps Lock and Num Lock, so that the key works
// whichever of them is on. Elsewhere there is none.
#include "platform/GlobalHotkey.h"

#include <QGuiApplication>

#if defined(TIDEWELL_HAVE_XCB) && defined(TIDEWELL_HAVE_XCB_KEYSYMS) && QT_CONFIG(xcb)
#define TIDEWELL_HOTKEY_X11 1
#include "platform/X11KeySym.h"
#include "platform/X11Screen.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <vector>
#endif

#ifdef TIDEWELL_HOTKEY_X11

namespace
{

// The keysyms that tell which of Mod1 to Mod5 a modifier is on.
constexpr xcb_keysym_t kNumLock = 0xFF7F;
constexpr xcb_keysym_t kAltL = 0xFFE9;
constexpr xcb_keysym_t kAltR = 0xFFEA;
constexpr xcb_keysym_t kSuperL = 0xFFEB;
constexpr xcb_keysym_t kSuperR = 0xFFEC;

struct ModifierMasks {
    std::uint16_t alt = XCB_MOD_MASK_1;
    std::uint16_t meta = XCB_MOD_MASK_4;
    std::uint16_t numLock = XCB_MOD_MASK_2;
};

// Where this keyboard map puts Alt, the logo key (Qt's Meta) and Num Lock;
// the usual places where it does not say.
ModifierMasks modifierMasks(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    ModifierMasks masks;
    xcb_get_modifier_mapping_reply_t *reply =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (reply == nullptr)
        return masks;
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    // Modifiers 3 to 7 are Mod1 to Mod5; 0 to 2 are Shift, Lock and Control.
    for (int modifier = 3; modifier < 8; ++modifier) {
        const auto mask = static_cast<std::uint16_t>(1U << modifier);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols, keycode, column);
                if (sym == kNumLock)
                    masks.numLock = mask;
                else if (sym == kAltL || sym == kAltR)
                    masks.alt = mask;
                else if (sym == kSuperL || sym == kSuperR)
                    masks.meta = mask;
            }
        }
    }
    std::free(reply);
    return masks;
}

} // namespace

class SystemGlobalHotkey::Native final : public QAbstractNativeEventFilter
{
  public:
    Native(SystemGlobalHotkey &owner, const X11Screen &screen)
        : m_owner(owner), m_connection(screen.connection), m_root(screen.root)
    {
        // Qt takes the filter away again as it is destroyed.
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    HotkeyResult grab(QKeyCombination combination)
    {
        const xcb_keysym_t sym = x11KeySym(combination.key());
        if (sym == 0)
            return HotkeyResult::notPossible(
                QStringLiteral("This key cannot be used system-wide."));

        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        if (symbols == nullptr)
            return HotkeyResult::notPossible(
                QStringLiteral("The X server's keyboard map cannot be read."));
        const ModifierMasks masks = modifierMasks(m_connection, symbols);
        m_modifiers = modifiersOf(combination.keyboardModifiers(), masks);
        m_locks = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | masks.numLock);
        m_keycodes.clear();
        if (xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols, sym)) {
            for (const xcb_keycode_t *code = found; *code != XCB_NO_SYMBOL; ++code) {
                m_keycodes.push_back(*code);
                // A character that only the shifted level of its key types
                // ("!" on most keyboards) needs Shift.
                if (xcb_key_symbols_get_keysym(symbols, *code, 0) != sym &&
                    xcb_key_symbols_get_keysym(symbols, *code, 1) == sym)
                    m_modifiers |= XCB_MOD_MASK_SHIFT;
            }
            std::free(found);
        }
        xcb_key_symbols_free(symbols);
        if (m_keycodes.empty()) {
            return HotkeyResult::notPossible(QStringLiteral("This keyboard has no such key."));
        }

        // Every grab first, then every answer: one round trip.
        const std::uint16_t lockStates[] = {0, XCB_MOD_MASK_LOCK, masks.numLock, m_locks};
        struct Request {
            xcb_keycode_t keycode;
            std::uint16_t modifiers;
            xcb_void_cookie_t cookie;
        };
        std::vector<Request> requests;
        for (const xcb_keycode_t keycode : m_keycodes) {
            for (const std::uint16_t locks : lockStates) {
                const auto modifiers = static_cast<std::uint16_t>(m_modifiers | locks);
                requests.push_back(
                    {keycode, modifiers,
                     xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
            }
        }
        bool taken = false;
        int refused = 0; // the code of any other error
        std::vector<Request> granted;
        for (const Request &request : requests) {
            if (xcb_generic_error_t *error = xcb_request_check(m_connection, request.cookie)) {
                if (error->error_code == XCB_ACCESS)
                    taken = true;
                else
                    refused = error->error_code;
                std::free(error);
            } else {
                granted.push_back(request);
            }
        }
        m_grabbed.clear();
        for (const Request &request : granted)
            m_grabbed.push_back({request.keycode, request.modifiers});
        if (!taken && refused == 0)
            return {};

        // All or nothing: a key that works only with Caps Lock off is no key.
        release();
        if (taken)
            return {HotkeyResult::Outcome::Taken, QString()};
        return HotkeyResult::notPossible(
            QStringLiteral("The X server refused the key (error %1).").arg(refused));
    }

    void release()
    {
        // Without the application its connection is gone, and the X server
        // has let the grabs go with it.
        if (QCoreApplication::instance() != nullptr) {
            for (const auto &[keycode, modifiers] : m_grabbed)
                xcb_ungrab_key(m_connection, keycode, m_root, modifiers);
            xcb_flush(m_connection);
        }
        m_grabbed.clear();
        m_keycodes.clear();
        m_down = false;
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_grabbed.empty() || eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int type = event->response_type & 0x7F;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (key->event != m_root || !isOurKey(key->detail))
            return false;
        if (type == XCB_KEY_RELEASE) {
            // The modifiers may have been let go first: the key's own release
            // ends the press whatever they say.
            if (!m_down)
                return false;
            m_down = false;
            m_lastRelease = key->time;
            return true;
        }
        if (!isOurModifiers(key->state))
            return false;
        // A key held down repeats: as presses alone, or as a release and a
        // press at the same moment.
        const bool repeat = m_down || key->time == m_lastRelease;
        m_down = true;
        if (!repeat) {
            QMetaObject::invokeMethod(
                &m_owner, [owner = &m_owner] { emit owner->pressed(); }, Qt::QueuedConnection);
        }
        return true;
    }

  private:
    static std::uint16_t modifiersOf(Qt::KeyboardModifiers held, const ModifierMasks &masks)
    {
        std::uint16_t result = 0;
        if (held & Qt::ShiftModifier)
            result |= XCB_MOD_MASK_SHIFT;
        if (held & Qt::ControlModifier)
            result |= XCB_MOD_MASK_CONTROL;
        if (held & Qt::AltModifier)
            result |= masks.alt;
        if (held & Qt::MetaModifier)
            result |= masks.meta;
        return result;
    }

    bool isOurKey(xcb_keycode_t keycode) const
    {
        for (const xcb_keycode_t ours : m_keycodes) {
            if (ours == keycode)
                return true;
        }
        return false;
    }
    bool isOurModifiers(std::uint16_t state) const
    {
        // The state also holds the mouse buttons (above the eight modifier
        // bits) and the lock keys.
        return static_cast<std::uint16_t>(state & 0xFF & ~m_locks) == m_modifiers;
    }

    SystemGlobalHotkey &m_owner;
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    std::vector<xcb_keycode_t> m_keycodes;
    std::uint16_t m_modifiers = 0;
    std::uint16_t m_locks = XCB_MOD_MASK_LOCK;
    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> m_grabbed;
    bool m_down = false;
    xcb_timestamp_t m_lastRelease = 0;
};

#else

class SystemGlobalHotkey::Native
{
  public:
    HotkeyResult grab(QKeyCombination) { return {}; }
    void release() {}
};

#endif

SystemGlobalHotkey::SystemGlobalHotkey(QObject *parent) : GlobalHotkey(parent)
{
#ifdef TIDEWELL_HOTKEY_X11
    if (const std::optional<X11Screen> screen = x11Screen())
        m_native = std::make_unique<Native>(*this, *screen);
#endif
}

SystemGlobalHotkey::~SystemGlobalHotkey()
{
    unregisterKey();
}

QString SystemGlobalHotkey::unavailableReason() const
{
    if (m_native)
        return QString();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("wayland"))
        return QStringLiteral("Wayland does not let programs take a key for the whole desktop.");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("This build of Tidewell has no system-wide keys on X11.");
    return QStringLiteral("System-wide keys need an X11 desktop; this one is \"%1\".")
        .arg(platform);
}

HotkeyResult SystemGlobalHotkey::grab(QKeyCombination combination)
{
    if (!m_native)
        return HotkeyResult::notPossible(unavailableReason());
    return m_native->grab(combination);
}

void SystemGlobalHotkey::release()
{
    if (m_native)
        m_native->release();
}
