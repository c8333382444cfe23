/*
 * Reports a notification area appearing from up to two sources, each built in only when the build
 * supports it. An X11 native event filter watches the root window for the MANAGER client message
 * that carries this screen's tray selection. A D-Bus service watcher sees
 * org.kde.StatusNotifierWatcher gain an owner. Both end in notificationAreaAppeared. activatesOnce
 * asks the bus one time whether a StatusNotifierItem host is registered and keeps the answer in a
 * mutable member.
 */
#include "platform/TaskbarWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef TIDEWELL_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#endif

#if defined(TIDEWELL_HAVE_XCB) && QT_CONFIG(xcb)
// Defined only when both the project and Qt have xcb; the filter class, its installation and its
// removal all depend on it.
#define TIDEWELL_WATCH_X11 1
#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include "platform/X11Screen.h"

#include <cstdlib>
#endif

namespace
{

#ifdef TIDEWELL_HAVE_DBUS
// Used as the bus name and also as the interface name passed to Properties.Get in activatesOnce.
const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
#endif

} // namespace

#ifdef TIDEWELL_WATCH_X11

// Sees the X events before Qt does and reports the announcement of a new tray
// manager; the event itself goes on to Qt, which docks its own icons by it.
class SystemTaskbarWatcher::X11Filter final : public QAbstractNativeEventFilter
{
  public:
    // The root window and both atoms are fixed when the filter is made, so each event costs only
    // integer comparisons.
    X11Filter(SystemTaskbarWatcher &owner, xcb_window_t root, xcb_atom_t manager,
              xcb_atom_t selection)
        : m_owner(owner), m_root(root), m_manager(manager), m_selection(selection)
    {
    }

    // Interns the atoms of the tray of the screen named by $DISPLAY; nullptr
    // when this is not an X11 session.
    static X11Filter *create(SystemTaskbarWatcher &owner)
    {
        // Outside an X11 session there is no filter, and the constructor installs nothing.
        const std::optional<X11Screen> x11 = x11Screen();
        if (!x11)
            return nullptr;
        xcb_connection_t *connection = x11->connection;

        const xcb_atom_t manager = intern(connection, QByteArrayLiteral("MANAGER"));
        // The selection carries the screen number, for example "_NET_SYSTEM_TRAY_S0" for screen 0,
        // so a tray on another screen is not reported.
        const xcb_atom_t selection =
            intern(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(x11->number));
        // Either name failing to intern means no filter at all, rather than one that matches
        // nothing.
        if (manager == XCB_ATOM_NONE || selection == XCB_ATOM_NONE)
            return nullptr;
        // The watcher owns the result; its destructor removes and deletes it.
        return new X11Filter(owner, x11->root, manager, selection);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || message == nullptr)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Masking 0x7F drops the bit X sets on events sent by another client with SendEvent, which
        // is how a tray manager's announcement arrives.
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        // In a MANAGER message, data32[1] holds the selection atom that gained an owner; format 32
        // is checked first so that data32 is the right view of the data.
        if (client->window == m_root && client->type == m_manager && client->format == 32 &&
            client->data.data32[1] == m_selection) {
            // Report from the event loop, not from inside Qt's event dispatch.
            QMetaObject::invokeMethod(
                &m_owner, [owner = &m_owner] { emit owner->notificationAreaAppeared(); },
                Qt::QueuedConnection);
        }
        // Always false, so Qt still receives the event and can dock its own icons.
        return false;
    }

  private:
    static xcb_atom_t intern(xcb_connection_t *connection, const QByteArray &name)
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(name.size()), name.constData());
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        // A failed request, or a broken connection, gives no reply; the atom then counts as none.
        if (reply == nullptr)
            return XCB_ATOM_NONE;
        const xcb_atom_t atom = reply->atom;
        // xcb allocates replies with malloc, so they are freed with free.
        std::free(reply);
        return atom;
    }

    SystemTaskbarWatcher &m_owner;
    xcb_window_t m_root;
    xcb_atom_t m_manager;
    xcb_atom_t m_selection;
};

#else

// Without X11 watching, the class stays empty and m_x11 stays nullptr, which the destructor
// deletes harmlessly.
class SystemTaskbarWatcher::X11Filter
{
};

#endif

SystemTaskbarWatcher::SystemTaskbarWatcher(QObject *parent) : TaskbarWatcher(parent)
{
#ifdef TIDEWELL_WATCH_X11
    // create returns nullptr outside X11; only a real filter is installed.
    m_x11 = X11Filter::create(*this);
    if (m_x11 != nullptr)
        QCoreApplication::instance()->installNativeEventFilter(m_x11);
#endif
#ifdef TIDEWELL_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no D-Bus watching, and activatesOnce stays false.
    if (bus.isConnected()) {
        // The watcher is a child of this object and ends with it.
        auto *watcher = new QDBusServiceWatcher(kStatusNotifierWatcher, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) {
                    // An empty new owner means the service went away, so only gaining an owner
                    // counts. A service already owned when the watcher was made sends no change
                    // and is not reported.
                    if (!newOwner.isEmpty())
                        emit notificationAreaAppeared();
                });
    }
#endif
}

SystemTaskbarWatcher::~SystemTaskbarWatcher()
{
#ifdef TIDEWELL_WATCH_X11
    // The application object may already be gone when the watcher is destroyed late; its filters
    // then need no removal.
    if (m_x11 != nullptr && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(m_x11);
#endif
    delete m_x11;
}

bool SystemTaskbarWatcher::activatesOnce() const
{
    // Qt shows its tray icons through the D-Bus protocol when a host of it is
    // registered the first time it is asked, and keeps that choice: ask the
    // same question once, the same way.
    if (m_activatesOnce < 0) {
        // Set to 0 before asking, so a missing bus, a missing service or a failed call all give a
        // lasting false and the call is never repeated.
        m_activatesOnce = 0;
#ifdef TIDEWELL_HAVE_DBUS
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface() != nullptr &&
            bus.interface()->isServiceRegistered(kStatusNotifierWatcher)) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                kStatusNotifierWatcher, QStringLiteral("/StatusNotifierWatcher"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            ask << kStatusNotifierWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
            // Blocks the caller for up to 2000 ms; an error or timeout makes the reply invalid.
            const QDBusReply<QDBusVariant> reply = bus.call(ask, QDBus::Block, 2000);
            if (reply.isValid() && reply.value().variant().toBool())
                m_activatesOnce = 1;
        }
#endif
    }
    return m_activatesOnce == 1;
}
