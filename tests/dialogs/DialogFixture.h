// The dialogs opened the way a person opens them, over either main window:
// DialogTest, the real main window with fake services, its dialogs opened
// from the menus; FakeDialogTest, the stand-in of FakeMainWindow.h, for what
// a dialog does by itself.
#pragma once

#include "FakeMainWindow.h"
#include "WindowFixture.h"
#include "dialogs/MainDialogs.h"
#include "settings/Settings.h"
#include "settings/cRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

// What every dialog test does, whichever main window Base gives (with its
// folder and its settings store).
template <class Base> class DialogSteps : public Base
{
  protected:
    void SetUp() override
    {
        Base::SetUp();
        // Start from the shipped skins being off, so that a test opts in.
        Settings(this->settings.store()).write(Catalogue::DisableSkin, 1);
    }

    // Makes a shown dialog the active window, as a person's click does.
    static void activate(QWidget *dialog)
    {
        if (dialog == nullptr)
            return;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        // The widgets learn of it from the events that follow.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->isActiveWindow());
    }

    // Lets a closed dialog go, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A key as the user presses it in the dialog, delivered to its focus.
    static void pressIn(QWidget *dialog, Qt::Key key)
    {
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, key);
    }

    // The shipped skins in the program's folder, as an installed program has them.
    QString installSkin(const QString &name)
    {
        QDir(this->folder.path()).mkpath(QStringLiteral("skins"));
        const QString target = this->folder.filePath(QStringLiteral("skins/") + name);
        QFile::copy(QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/") + name, target);
        return target;
    }
    // Skins on, with this stored skin file (empty: none stored).
    void useSkin(const QString &file)
    {
        Settings stored(this->settings.store());
        stored.write(Catalogue::DisableSkin, 0);
        stored.write(Catalogue::Skin, file);
    }

    // A stored value as the registry has it: its type and its text.
    struct Stored {
        std::int32_t type;
        QString text;
    };
    Stored stored(const char *name)
    {
        cRegistry reg(this->settings.store());
        reg.setClassKey(cRegistry::HKeyCurrentUser);
        reg.setSectionKey(QStringLiteral("Software\\Morvane Software\\Tidewell"));
        reg.setValueKey(QString::fromLatin1(name));
        const Variant value = reg.Value();
        return {value.isEmpty() ? 0 : reg.ValueType(), value.toText()};
    }
};

class DialogTest : public DialogSteps<WindowTest>
{
  protected:
    // Triggers the menu item and gives the dialog it shows, active.
    template <class Dialog> Dialog *open(QAction *item, Dialog *(MainDialogs::*open)() const)
    {
        item->trigger();
        Dialog *dialog = (window->dialogs().*open)();
        activate(dialog);
        return dialog;
    }
    frmFixCase *openCase()
    {
        return open(control<QAction>("mnuFixCharCase"), &MainDialogs::fixCase);
    }
    frmParagraph *openParagraph()
    {
        return open(control<QAction>("mnuParagraph"), &MainDialogs::paragraph);
    }
    frmOptions *openOptions() { return open(control<QAction>("mnuFont"), &MainDialogs::options); }
    frmAbout *openAbout() { return open(control<QAction>("mnuAbout"), &MainDialogs::about); }

    // Back to the main window, as a click into its text does.
    void focusMain()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        window->activeTextBox()->setFocus();
    }

    // How many revert entries F9 steps through before "Nothing to revert to.".
    std::size_t revertEntries()
    {
        std::size_t count = 0;
        for (;;) {
            const std::size_t before = messages.shown.size();
            control<QAction>("mnuRevert")->trigger();
            if (messages.shown.size() != before)
                return count;
            ++count;
        }
    }
};

// The stand-in main window, shown and active, with fake services and the
// dialogs' keeper over it.
class FakeWindowTest : public ::testing::Test, protected FakeServices
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        dialogs = std::make_unique<MainDialogs>(main.context(services(), folder.path()));
        main.owner.show();
        main.owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main.owner));
        log.entries.clear();
    }

    void TearDown() override
    {
        // As the real window closes: each open dialog runs its closing steps.
        dialogs->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.reset();
    }

    QTemporaryDir folder;
    FakeMainWindow main{log};
    std::unique_ptr<MainDialogs> dialogs;
};

class FakeDialogTest : public DialogSteps<FakeWindowTest>
{
  protected:
    // Asks the keeper for the dialog, as the menu item does, and gives it active.
    template <class Dialog> Dialog *open(Dialog *(MainDialogs::*show)())
    {
        Dialog *dialog = ((*dialogs).*show)();
        activate(dialog);
        return dialog;
    }
    frmFixCase *openCase() { return open(&MainDialogs::showFixCase); }
    frmParagraph *openParagraph() { return open(&MainDialogs::showParagraph); }
    frmOptions *openOptions() { return open(&MainDialogs::showOptions); }
    frmAbout *openAbout() { return open(&MainDialogs::showAbout); }
};
