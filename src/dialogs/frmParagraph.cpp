#include "dialogs/frmParagraph.h"

#include "platform/CommandFailure.h"
#include "settings/Settings.h"
#include "skin/SkinLabel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace
{

// "0" to "10": the position of an entry is the number it shows.
QComboBox *numberList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    for (int n = kParagraphMin; n <= kParagraphMax; ++n)
        list->addItem(QString::number(n));
    return list;
}

} // namespace

frmParagraph::frmParagraph(const DialogContext &context)
    : OwnedDialog(context, "frmParagraph", QStringLiteral("Paragraph formatting tools"), 4200, 1995)
{
    Frame2 = named(new QGroupBox(this), "Frame2");
    // Each label first, so that the list beside it lies over any of it that
    // reaches under the list.
    SkinLabel3 = named(new SkinLabel(QStringLiteral("&Put"), Frame2), "SkinLabel3");
    Combo2 = named(numberList(Frame2), "Combo2");
    SkinLabel4 =
        named(new SkinLabel(QStringLiteral("lines between paragraphs"), Frame2), "SkinLabel4");
    SkinLabel1 = named(new SkinLabel(QStringLiteral("&Indent paragraphs"), Frame2), "SkinLabel1");
    Combo1 = named(numberList(Frame2), "Combo1");
    SkinLabel2 = named(new SkinLabel(QStringLiteral("spaces"), Frame2), "SkinLabel2");
    SkinLabel3->setBuddy(Combo2);
    SkinLabel1->setBuddy(Combo1);
    Command5 = named(new QPushButton(QStringLiteral("&Apply"), this), "Command5");
    Command2 = named(new QPushButton(QStringLiteral("&Close"), this), "Command2");

    place({
        {Frame2, {120, 0, 3975, 1455}},
        {SkinLabel3, {240, 360, 1095, 255}},
        {Combo2, {720, 360, 615, 315}},
        {SkinLabel4, {1440, 360, 1935, 255}},
        {SkinLabel1, {240, 960, 1815, 255}},
        {Combo1, {1680, 960, 615, 315}},
        {SkinLabel2, {2400, 960, 735, 255}},
        {Command5, {2040, 1560, 975, 330}},
        {Command2, {3120, 1560, 975, 330}},
    });
    makeRoomAfter(SkinLabel3, {Combo2, SkinLabel4});
    makeRoomAfter(SkinLabel1, {Combo1, SkinLabel2});
    setEscapeButton(Command2);

    connect(Command5, &QPushButton::clicked, this, [this] {
        document().formatParagraphs(Combo2->currentIndex(), Combo1->currentIndex());
    });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Opening: the skin, then the two choices kept from the last use. A value
    // outside 0 to 10, which only editing the settings by hand can store,
    // shows as the nearer of the two ends.
    applyOwnSkin();
    skipOnFailure([&] {
        Settings settings(services().store);
        Combo2->setCurrentIndex(settings.numberWithin(Catalogue::ParaLines));
        Combo1->setCurrentIndex(settings.numberWithin(Catalogue::ParaSpaces));
    });
}

void frmParagraph::closing()
{
    // Whatever closed the dialog, changed or not; a value that cannot be
    // written is not reported.
    Settings settings(services().store);
    skipOnFailure([&] { settings.write(Catalogue::ParaLines, Combo2->currentIndex()); });
    skipOnFailure([&] { settings.write(Catalogue::ParaSpaces, Combo1->currentIndex()); });
}
