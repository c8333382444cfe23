/*
 * Draws the label's text in a link colour chosen by its contrast with the window background, and
 * turns a left press followed by a left release inside the label into clicked. textColour picks
 * the colour that paintEvent draws with; the two mouse handlers share m_pressed, so a release
 * counts only after a left press on the label.
 */
#include "dialogs/LinkLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace
{

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        // Turns a 0..1 colour channel into linear light, as the guidelines' formula does.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Pure blue on white gives (1 + 0.05) / (0.0722 + 0.05), about 8.6.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Below this the blue is hard to read on the background.
constexpr double kLegibleContrast = 3.0;

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
}

QColor LinkLabel::textColour() const
{
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor background = palette().color(QPalette::Window);
    // Pure blue on black gives about 2.4, under 3, so the palette's Link colour is used.
    if (contrast(linkBlue(), background) >= kLegibleContrast)
        return linkBlue();
    return palette().color(QPalette::Link);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that a press on the link never reaches what lies below.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, textColour());
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), colours, true,
                          text(), QPalette::WindowText);
}
