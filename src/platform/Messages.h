// Message boxes: one way for the whole program, title "Tidewell".
#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { Information, Warning, Critical, Question };

class Messages
{
  public:
    virtual ~Messages() = default;
    virtual void showMessage(MessageIcon icon, const QString &text) = 0;
};

// Modal QMessageBox over the given parent window, with an OK button.
class MessageBoxes final : public Messages
{
  public:
    explicit MessageBoxes(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void showMessage(MessageIcon icon, const QString &text) override;

  private:
    QWidget *m_parent;
};
