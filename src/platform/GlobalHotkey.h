// A system-wide key: one key combination that reaches the program wherever the
// keyboard focus is, in any program, while the program runs.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <memory>

// What came of asking for a key.
struct HotkeyResult {
    enum class Outcome {
        Registered,  // the key is the program's now (or, asked for none, nothing is held)
        Taken,       // another program holds it
        NotPossible, // this desktop, or this key, allows no system-wide key; reason says why
    };
    Outcome outcome = Outcome::Registered;
    QString reason; // NotPossible: one line for the user

    bool ok() const { return outcome == Outcome::Registered; }
    static HotkeyResult notPossible(const QString &reason)
    {
        return {Outcome::NotPossible, reason};
    }
};

// The one-line text that tells the user what came of asking for key: empty
// when it is registered, "Ctrl+Alt+V is used by another program" when it is
// taken, the reason when it is not possible.
QString hotkeyMessage(const QKeySequence &key, const HotkeyResult &result);

// Why combination cannot be a system-wide key; empty when it can. A key that
// types or edits needs Ctrl or Meta with it, or Alt with a key that is not a
// letter or digit (those are the access keys of menus and buttons); a function
// key serves alone.
QString hotkeyRefusal(QKeyCombination combination);

class GlobalHotkey : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;

    // Empty when this desktop lets a program have a system-wide key; else one
    // line saying why not.
    virtual QString unavailableReason() const = 0;

    // Makes key the program's system-wide key in place of the one held so far;
    // an empty key gives that one up. Only one key combination (one chord)
    // works, and only one that hotkeyRefusal() lets through.
    // When the key cannot be had, the key held before stays held.
    HotkeyResult registerKey(const QKeySequence &key);
    // Gives the key up; nothing happens when none is held.
    void unregisterKey();
    // The key held now; empty when none.
    QKeySequence key() const { return m_key; }

  signals:
    // The key was pressed (once however long it is held). Sent from the event
    // loop, never from inside the window system's event dispatch.
    void pressed();

  protected:
    // Takes the combination from the window system; called with no key held.
    virtual HotkeyResult grab(QKeyCombination combination) = 0;
    // Gives the combination that grab took back.
    virtual void release() = 0;

  private:
    QKeySequence m_key;
};

// The key of this desktop. On X11: a passive grab of the key on the root
// window, through Qt's own connection to the X server. On Windows:
// RegisterHotKey. Elsewhere (Wayland, offscreen) not possible.
class SystemGlobalHotkey final : public GlobalHotkey
{
    Q_OBJECT
  public:
    explicit SystemGlobalHotkey(QObject *parent = nullptr);
    ~SystemGlobalHotkey() override; // gives the key up

    QString unavailableReason() const override;

  protected:
    HotkeyResult grab(QKeyCombination combination) override;
    void release() override;

  private:
    class Native; // the window system's side; absent where there is none
    std::unique_ptr<Native> m_native;
};
