// A label that acts as a link: blue text, a hand-shaped mouse pointer, and a
// click. On a background too dark for the blue to be read (a dark skin), it
// takes the skin's link colour instead. Disabled, it is greyed and does not
// react to clicks.
#pragma once

#include <QColor>
#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT
  public:
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    // The links' blue.
    static QColor linkBlue() { return QColor(0x00, 0x00, 0xff); }
    // The colour the text is drawn in now.
    QColor textColour() const;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    bool m_pressed = false;
};
