/*
 * Shows a fixed verse in a read-only box, converted by the case chosen in the list, and on Apply
 * or OK converts the document's text the same way through the workspace. The list's position is
 * cast straight to CaseMode, so its four items must keep the order of that enumeration's values.
 * The preview is converted in its CR LF form and shown with line feeds only.
 */
#include "dialogs/frmFixCase.h"

#include "engine/Engine.h"
#include "platform/CommandFailure.h"
#include "platform/DesignFont.h"
#include "platform/WaitCursor.h"
#include "skin/SkinLabel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// The preview box keeps line feeds only.
QString forDisplay(QString crlfText)
{
    return crlfText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString frmFixCase::sampleText()
{
    return QStringLiteral("I WILL arise and go now, and go to Innisfree,\r\n"
                          "And a small cabin build there, of clay and wattles made:\r\n"
                          "Nine bean-rows will I have there, a hive for the honey bee,\r\n"
                          "And live alone in the bee-loud glade.");
}

frmFixCase::frmFixCase(const DialogContext &context)
    : OwnedDialog(context, "frmFixCase", QStringLiteral("Change Character Case"), 5040, 2910)
{
    frSample = named(new QGroupBox(this), "frSample");
    SkinLabel1 = named(new SkinLabel(QStringLiteral("Case:"), frSample), "SkinLabel1");
    Combo1 = named(new QComboBox(frSample), "Combo1");
    Combo1->addItems({QStringLiteral("Proper"), QStringLiteral("Proper (all words)"),
                      QStringLiteral("Lower"), QStringLiteral("Upper")});
    SkinLabel1->setBuddy(Combo1);
    txtQuote = named(new QPlainTextEdit(this), "txtQuote");
    txtQuote->setReadOnly(true);
    Command2 = named(new QPushButton(QStringLiteral("&OK"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("&Apply"), this), "Command3");
    Command1 = named(new QPushButton(QStringLiteral("&Close"), this), "Command1");

    place({
        {frSample, {120, 120, 4815, 735}},
        {SkinLabel1, {120, 240, 735, 255}},
        {Combo1, {840, 240, 3375, 315}},
        {txtQuote, {120, 960, 4815, 1455}},
        {Command2, {1800, 2520, 975, 330}},
        {Command3, {2880, 2520, 975, 330}},
        {Command1, {3960, 2520, 975, 330}},
    });

    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmFixCase::preview);
    connect(Command3, &QPushButton::clicked, this, &frmFixCase::apply);
    // OK applies and then closes, even when steps inside apply were skipped.
    connect(Command2, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    // Opening: the skin, the document's font family at the preview's own size,
    // the sample, and "Proper" chosen, which shows the sample in that form.
    applyOwnSkin();
    QFont quoteFont = designFont(QStringLiteral("Courier New"), 8.25, QFont::TypeWriter);
    quoteFont.setFamily(appearance().documentFont().family());
    txtQuote->setFont(quoteFont);
    txtQuote->setPlainText(forDisplay(sampleText()));
    // Setting -1 first makes the move to 0 a real change. Adding the items already chose 0, so
    // setting 0 again would emit no signal and the sample would stay unconverted. preview()
    // ignores the -1.
    Combo1->setCurrentIndex(-1);
    Combo1->setCurrentIndex(0);
}

// position is the list's new index; -1 means nothing is chosen.
void frmFixCase::preview(int position)
{
    if (position < 0)
        return;
    // Each preview converts the original sample afresh, never the text the box shows now.
    const std::u16string converted =
        ConvertCase(sampleText().toStdU16String(), static_cast<CaseMode>(position));
    txtQuote->setPlainText(forDisplay(QString::fromStdU16String(converted)));
}

void frmFixCase::apply()
{
    // Each step that fails is skipped: a document that cannot be read is taken
    // as empty, and the workspace skips its own steps that fail.
    const WaitCursor wait;
    // The wait cursor lasts until apply returns, covering the read, the conversion and the write.
    QString text;
    skipOnFailure([&] { text = document().documentText(); });
    text = workspace().convertCase(std::move(text), static_cast<CaseMode>(Combo1->currentIndex()));
    skipOnFailure([&] { document().setDocumentText(text); });
}
