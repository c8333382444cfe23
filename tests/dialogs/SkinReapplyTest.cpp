// A skin applied again, any number of times, looks exactly as a fresh start
// with that skin: the font and place of every control of the main window and
// of Setup Options, and the picture of the main window.
#include "DialogFixture.h"

#include "dialogs/LinkLabel.h"

#include <QFontInfo>
#include <QImage>
#include <QTabWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{

// What a person sees of one control.
struct ControlLook {
    QString name;
    QString font;
    QRect geometry;
    bool visible;

    bool operator==(const ControlLook &) const = default;
};

void PrintTo(const ControlLook &look, std::ostream *out)
{
    *out << look.name.toStdString() << " " << look.font.toStdString() << " (" << look.geometry.x()
         << "," << look.geometry.y() << " " << look.geometry.width() << "x"
         << look.geometry.height() << ")" << (look.visible ? "" : " hidden");
}

// Every control of the window once the layouts waiting have run, as the
// event loop runs them; the place only of the controls that show.
std::vector<ControlLook> looks(QWidget *window)
{
    QCoreApplication::processEvents();
    std::vector<ControlLook> all;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->isWindow())
            continue;
        const QString name = QString::fromLatin1(control->metaObject()->className()) +
                             QLatin1Char(' ') + control->objectName();
        const bool visible = control->isVisibleTo(window);
        all.push_back(
            {name, control->font().toString(), visible ? control->geometry() : QRect(), visible});
    }
    // In an order that raising a page does not change.
    const auto key = [](const ControlLook &l) {
        return std::make_tuple(l.name, l.font, l.geometry.x(), l.geometry.y(), l.geometry.width(),
                               l.geometry.height(), l.visible);
    };
    std::sort(all.begin(), all.end(),
              [&](const ControlLook &a, const ControlLook &b) { return key(a) < key(b); });
    return all;
}

// Names each control that differs; the lists are too long to read whole.
void expectSameLooks(const std::vector<ControlLook> &actual,
                     const std::vector<ControlLook> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "control " << i;
}

class SkinReapplyTest : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        aqua = installSkin(QStringLiteral("winaqua.skn"));
        midnight = installSkin(QStringLiteral("midnight.skn"));
        // A document font the font list shows, so that OK keeps it as it is.
        Settings stored(settings.store());
        stored.write(Catalogue::FontName,
                     QFontInfo(control<DocumentEdit>("txtContent")->font()).family());
        stored.write(Catalogue::FontSize, 8);
    }

    // Closes the program and starts it again with this skin stored.
    void startWith(const QString &skin)
    {
        useSkin(skin);
        window.reset();
        window = std::make_unique<frmMain>(services(), workspace, folder.path());
        window->show();
        focusMain();
    }

    // The main window as it shows, with the text cursor (which blinks) hidden.
    QImage picture()
    {
        focusMain();
        control<DocumentEdit>("txtContent")->setCursorWidth(0);
        const QImage image = window->grab().toImage();
        control<DocumentEdit>("txtContent")->setCursorWidth(1);
        return image;
    }

    void okWithNothingChanged()
    {
        frmOptions *dialog = openOptions();
        ASSERT_NE(dialog, nullptr);
        dialog->Command1->click();
        settle();
    }

    QString aqua;
    QString midnight;
};

TEST_F(SkinReapplyTest, OkWithNothingChangedLooksAsAFreshStart)
{
    startWith(aqua);
    const std::vector<ControlLook> fresh = looks(window.get());
    const QImage freshPicture = picture();

    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        okWithNothingChanged();
        expectSameLooks(looks(window.get()), fresh);
        EXPECT_TRUE(picture() == freshPicture) << "the main window looks different";
    }

    // The other text box, hidden meanwhile, shows as it would have.
    control<QAction>("mnuWrap")->trigger();
    const std::vector<ControlLook> reappliedUnwrapped = looks(window.get());
    startWith(aqua);
    control<QAction>("mnuWrap")->trigger();
    expectSameLooks(reappliedUnwrapped, looks(window.get()));
}

TEST_F(SkinReapplyTest, ChangeToAnotherSkinLooksAsAFreshStartWithIt)
{
    startWith(midnight);
    const std::vector<ControlLook> freshWindow = looks(window.get());
    const QImage freshPicture = picture();
    frmOptions *dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    const std::vector<ControlLook> freshDialog = looks(dialog);
    dialog->Command2->click();
    settle();

    startWith(aqua);
    dialog = openOptions();
    ASSERT_NE(dialog, nullptr);
    dialog->SSActiveTabs1->setCurrentWidget(dialog->SSActiveTabPanel2);
    commonDialog.answer = midnight;
    QTest::mouseClick(dialog->Label7, Qt::LeftButton);
    ASSERT_TRUE(messages.shown.empty());
    dialog->SSActiveTabs1->setCurrentIndex(0);
    {
        SCOPED_TRACE("Setup Options after [change]");
        expectSameLooks(looks(dialog), freshDialog);
    }
    dialog->Command1->click();
    settle();
    expectSameLooks(looks(window.get()), freshWindow);
    EXPECT_TRUE(picture() == freshPicture) << "the main window looks different";
}

} // namespace
