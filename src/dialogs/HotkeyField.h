// The system-wide key as Setup Options edits it: "None", or a key chosen in a
// key editor (Ctrl+Alt+V proposed when the key is turned on), and one line
// below that says what came of it: the key used by another program, a key
// pressed that cannot be one and why, or why this desktop allows no such key
// (the whole field then disabled).
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

class QKeySequenceEdit;
class QLabel;
class QRadioButton;

class HotkeyField : public QWidget
{
    Q_OBJECT
  public:
    explicit HotkeyField(QWidget *parent = nullptr);

    // The key proposed when the user turns the key on.
    static QKeySequence proposedKey();
    // The keys that switch the dialog's pages, in pairs: the next page, the
    // page before. The key editor passes them on.
    static QList<QKeySequence> pageKeys();

    // Shows key (empty: "None") and the line about it (empty: none).
    void setKey(const QKeySequence &key, const QString &status = QString());
    // The key chosen; empty for "None", or for a key editor left empty.
    QKeySequence key() const;
    // "Key" chosen with nothing in the key editor.
    bool keyMissing() const;
    void setStatus(const QString &status);
    QString status() const;
    // This desktop allows no system-wide key: the choices disabled (the key
    // stored stays shown), the reason on the status line.
    void setUnavailable(const QString &reason);
    bool available() const { return m_available; }

    QLabel *lblCaption = nullptr;
    QRadioButton *optNone = nullptr;
    QRadioButton *optKey = nullptr;
    QKeySequenceEdit *keyEdit = nullptr;
    QLabel *lblStatus = nullptr;

  private:
    void keyToggled(bool on);

    bool m_available = true;
};
