// SkinLabel: LabelEnabled greys the label in the skin's disabled colour without
// disabling it, and its "&" access key reaches its buddy like a plain label's.
#include "skin/SkinLabel.h"
#include "TestSkin.h"
#include "skin/Skin.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{

int countPixels(const QImage &img, const std::function<bool(const QColor &)> &match)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += match(QColor(img.pixel(x, y))) ? 1 : 0;
    }
    return n;
}

// The test skin draws text white and disabled text pure red on black, so each
// pixel of the label tells which of the two it was drawn in.
bool whiteInk(const QColor &c)
{
    return c.green() > 128;
}

bool redInk(const QColor &c)
{
    return c.red() > 128 && c.green() < 16 && c.blue() < 16;
}

class SkinLabelTest : public testing::Test
{
  protected:
    QTemporaryDir dir;
    QWidget window;
    SkinLabel *label = new SkinLabel(QStringLiteral("characters"), &window);
    Skin skin;

    void SetUp() override
    {
        window.resize(200, 60);
        label->setGeometry(10, 10, 150, 30);
        skin.LoadSkin(writeFile(dir.filePath(QStringLiteral("t.skn")), TestSkin().toText()));
    }

    QImage picture() { return label->grab().toImage(); }
};

TEST_F(SkinLabelTest, LabelEnabledSwitchesBetweenTextAndDisabledColour)
{
    skin.ApplySkin(&window);
    QImage img = picture();
    EXPECT_GT(countPixels(img, whiteInk), 0);
    EXPECT_EQ(countPixels(img, redInk), 0);

    // Written as the property, the way the form's code sets it.
    ASSERT_TRUE(label->setProperty("LabelEnabled", false));
    EXPECT_FALSE(label->labelEnabled());
    img = picture();
    EXPECT_EQ(countPixels(img, whiteInk), 0);
    EXPECT_GT(countPixels(img, redInk), 0);
    EXPECT_TRUE(label->isEnabled()) << "only the look changes";

    label->setLabelEnabled(true);
    img = picture();
    EXPECT_GT(countPixels(img, whiteInk), 0);
    EXPECT_EQ(countPixels(img, redInk), 0);
}

TEST_F(SkinLabelTest, StaysGreyedWhenASkinIsAppliedLater)
{
    const QImage enabledUnskinned = picture();
    label->setLabelEnabled(false);
    EXPECT_NE(picture(), enabledUnskinned) << "greyed without a skin too";

    skin.ApplySkin(&window);
    const QImage img = picture();
    EXPECT_EQ(countPixels(img, whiteInk), 0);
    EXPECT_GT(countPixels(img, redInk), 0);
}

TEST_F(SkinLabelTest, AccessKeyFocusesTheBuddyEvenWhenGreyed)
{
    auto *other = new QLineEdit(&window);
    other->setGeometry(10, 40, 50, 20);
    auto *buddy = new QLineEdit(&window);
    buddy->setGeometry(100, 40, 50, 20);
    label->setText(QStringLiteral("&with"));
    label->setBuddy(buddy);
    label->setLabelEnabled(false);
    skin.ApplySkin(&window);

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());

    QTest::keyClick(&window, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(buddy->hasFocus());
}

} // namespace
