// The help window: a small, non-modal browser over the program's HTML help.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

class HelpWindow final : public QWidget
{
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget *owner = nullptr);

    // Shows the file at its top; a missing file is said so in the window itself.
    void showFile(const QString &file);

    QTextBrowser *browser() const { return m_browser; }

  private:
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_home;
};
