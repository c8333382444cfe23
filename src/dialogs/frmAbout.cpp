/*
 * Builds the About box on a white picture box, fills in the version line and lays the labels over
 * the picture in twips. Each link label hands its address to the desktop through the shell call
 * and shows a warning naming the address when that fails; OK closes the box. A press on the dialog
 * asks the window system to move it, and when none is offered the three mouse handlers move it by
 * hand with a stored offset. Closing puts Stay On Top back for the main window.
 */
#include "dialogs/frmAbout.h"

#include "dialogs/LinkLabel.h"
#include "platform/DesignFont.h"
#include "platform/Messages.h"
#include "settings/ProgramInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QWindow>

namespace
{

// The picture box: white, with the About picture drawn over its whole area.
class AboutPicture final : public QWidget
{
  public:
    explicit AboutPicture(QWidget *parent)
        : QWidget(parent), m_picture(QStringLiteral(":/pictures/about.svg"))
    {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0xff, 0xff, 0xff));
        // The labels on the picture keep dark text in every skin.
        colours.setColor(QPalette::WindowText, QColor(0x1b, 0x24, 0x30));
        setPalette(colours);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The SVG is drawn into the widget's whole rectangle, so it stretches with the box's size.
        m_picture.render(&painter, QRectF(rect()));
    }

  private:
    QSvgRenderer m_picture;
};

// A label on the picture: it sizes itself to its text, and a press on it
// does not move the box.
QLabel *pictureLabel(QLabel *label)
{
    // The press stops at the label and never reaches the picture or the dialog, so it starts no
    // move.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

// Worked: (2, 5, 7) gives "version 2.5 (build 007)", and (2, 5, 1234) gives "version 2.5 (build
// 1234)" since three digits is only a minimum width. A revision of 0 or below gives "version 2.5"
// alone.
QString VersionText(int major, int minor, int revision)
{
    QString text = QStringLiteral("version %1.%2").arg(major).arg(minor);
    if (revision > 0)
        text += QStringLiteral(" (build %1)").arg(revision, 3, 10, QLatin1Char('0'));
    return text;
}

frmAbout::frmAbout(const DialogContext &context)
    : OwnedDialog(context, "frmAbout", QStringLiteral("About Tidewell"), 5895, 5490)
{
    setFont(designFont(QStringLiteral("Tahoma"), 8.25));

    Picture1 = named(new AboutPicture(this), "Picture1");
    lblTitle = named(pictureLabel(new QLabel(QStringLiteral("Tidewell"), Picture1)), "lblTitle");
    lblTitle->setFont(designFont(QStringLiteral("Tahoma"), 21.75));
    lblVersion = named(pictureLabel(new QLabel(Picture1)), "lblVersion");
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = named(pictureLabel(new QLabel(ProgramInfo::copyrightNotice(), Picture1)), "Label1");
    Label4 = named(pictureLabel(new QLabel(QStringLiteral("Support:"), Picture1)), "Label4");
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3 = named(new LinkLabel(ProgramInfo::supportAddress(), Picture1), "Label3");
    Label2 = named(pictureLabel(new QLabel(QStringLiteral("Web:"), Picture1)), "Label2");
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7 = named(new LinkLabel(ProgramInfo::webAddress(), Picture1), "Label7");
    Command1 = named(new QPushButton(QStringLiteral("&OK"), this), "Command1");

    // Opening: the skin, then the version.
    applyOwnSkin();
    lblVersion->setText(
        VersionText(TIDEWELL_VERSION_MAJOR, TIDEWELL_VERSION_MINOR, TIDEWELL_VERSION_PATCH));

    // Label4 ends at 2400 + 660 = 3060 twips and Label2 at 2640 + 420 = 3060, which leaves 60
    // twips before the links at 3120. Being right-aligned, either grows leftwards when its text
    // needs more room, so its right end stays put.
    place({
        {Picture1, {120, 120, 5655, 4095}},
        {lblTitle, {2520, 240, 0, 0}},
        {lblVersion, {4080, 720, 0, 0}},
        {Label1, {2520, 1200, 0, 0}},
        // "Support:" and "Web:" end where the links begin.
        {Label4, {2400, 3345, 660, 255}},
        {Label3, {3120, 3345, 0, 0}},
        {Label2, {2640, 3600, 420, 255}},
        {Label7, {3120, 3600, 0, 0}},
        {Command1, {4560, 4320, 1215, 330}},
    });

    connect(Label3, &LinkLabel::clicked, this, &frmAbout::supportClicked);
    connect(Label7, &LinkLabel::clicked, this, &frmAbout::webClicked);
    // close() ends in done(), which runs closing() once.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void frmAbout::supportClicked()
{
    const QString address = ProgramInfo::supportAddress();
    // Any result of 32 or below is taken as failure.
    if (api().ShellOpen(QStringLiteral("mailto:") + address) <= 32) {
        services().messages.showMessage(
            MessageIcon::Warning, QStringLiteral("Unable to launch the default email client\r\n"
                                                 "Please send support requests to ") +
                                      address);
    }
}

void frmAbout::webClicked()
{
    const QString address = ProgramInfo::webAddress();
    if (api().ShellOpen(address) <= 32) {
        services().messages.showMessage(
            MessageIcon::Warning, QStringLiteral("Unable to launch the default web browser\r\n"
                                                 "Please visit ") +
                                      address);
    }
}

void frmAbout::closing()
{
    restoreStayOnTop();
}

void frmAbout::mousePressEvent(QMouseEvent *event)
{
    // Any button, as if the caption were being dragged.
    event->accept();
    // When the window system accepts the move, it drives the drag itself and no offset is kept, so
    // mouseMoveEvent moves nothing.
    if (QWindow *window = windowHandle(); window && window->startSystemMove())
        return;
    // Worked: a press at (500, 300) on a box whose frame starts at (400, 250) keeps (100, 50).
    // Later moves put the corner at the pointer minus that offset.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void frmAbout::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dragOffset && event->buttons() != Qt::NoButton)
        move(event->globalPosition().toPoint() - *m_dragOffset);
}

void frmAbout::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The offset is dropped only once every button is up, so letting go of one of two held buttons
    // keeps the drag going.
    if (event->buttons() == Qt::NoButton)
        m_dragOffset.reset();
}
