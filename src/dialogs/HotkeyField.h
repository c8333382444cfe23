// The system-wide key as Setup Options edits it: "None", or a key chosen in a
// key editor (Ctrl+Alt+V proposed when the key is turned on), and one line
// below that says what came of it: the key used by another program, or why
// this desktop allows no such key (the whole field then disabled).
#pragma once

#include <QKeySequence>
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

    // Shows key (empty: "None") and the line about it (empty: none).
    void setKey(const QKeySequence &key, const QString &status = QString());
    // The key chosen; empty for "None", or for a key editor left empty.
    QKeySequence key() const;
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
