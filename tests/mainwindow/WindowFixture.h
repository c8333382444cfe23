// A real main window on the offscreen platform, with fake services, shown and
// active so that its shortcut keys work.
#pragma once

#include "Controls.h"
#include "Fakes.h"
#include "QtPrinters.h"
#include "core/Workspace.h"
#include "mainwindow/DocumentBox.h"
#include "mainwindow/DocumentEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/RegistryStore.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class WindowTest : public ::testing::Test, protected FakeServices
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<frmMain>(services(), workspace, folder.path());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->activeTextBox()->setFocus();
        log.entries.clear();
    }

    void TearDown() override { window.reset(); }

    // The window's control of that name and type (see Controls.h).
    template <class Control> Control *control(const char *name) const
    {
        return findControl<Control>(*window, name);
    }

    // The document as the commands see it.
    QString text() const { return DocumentBox::text(window->activeTextBox()); }
    // What the user would type: no revert entry.
    void type(const QString &crlfText) { DocumentBox::setText(window->activeTextBox(), crlfText); }

    // A key as the user presses it, delivered to the control with the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (target == nullptr)
            target = window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    // F9, expecting the text it brings back and no message.
    void expectRevertTo(const QString &expected)
    {
        const std::size_t before = messages.shown.size();
        press(Qt::Key_F9);
        EXPECT_EQ(messages.shown.size(), before) << "unexpected message";
        EXPECT_EQ(text(), expected);
    }

    // F9 with nothing left: the message, and the text stays.
    void expectNothingToRevert()
    {
        const QString kept = text();
        const std::size_t before = messages.shown.size();
        press(Qt::Key_F9);
        ASSERT_EQ(messages.shown.size(), before + 1);
        EXPECT_EQ(messages.shown.back().icon, MessageIcon::Information);
        EXPECT_EQ(messages.shown.back().text, QStringLiteral("Nothing to revert to."));
        EXPECT_EQ(text(), kept);
    }

    QTemporaryDir folder;
    // What the window holds beneath it, new for each test.
    Workspace workspace;
    std::unique_ptr<frmMain> window;
};
