// The main window with fake services, and its dialogs opened the way a person
// opens them: from the menus.
#pragma once

#include "MainDialogs.h"
#include "Settings.h"
#include "WindowFixture.h"
#include "cRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

class DialogTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Start from the shipped skins being off, so that a test opts in.
        Settings(settings.store()).write(Catalogue::DisableSkin, 1);
    }

    // Triggers the menu item and gives the dialog it shows, active.
    template <class Dialog> Dialog *open(QAction *item, Dialog *(MainDialogs::*open)() const)
    {
        item->trigger();
        Dialog *dialog = (window->dialogs().*open)();
        activate(dialog);
        return dialog;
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
    frmFixCase *openCase() { return open(window->mnuFixCharCase, &MainDialogs::fixCase); }
    frmParagraph *openParagraph() { return open(window->mnuParagraph, &MainDialogs::paragraph); }
    frmOptions *openOptions() { return open(window->mnuFont, &MainDialogs::options); }
    frmAbout *openAbout() { return open(window->mnuAbout, &MainDialogs::about); }

    // Back to the main window, as a click into its text does.
    void focusMain()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        window->activeTextBox()->setFocus();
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
        QDir(folder.path()).mkpath(QStringLiteral("skins"));
        const QString target = folder.filePath(QStringLiteral("skins/") + name);
        QFile::copy(QStringLiteral(TIDEWELL_SOURCE_DIR "/resources/skins/") + name, target);
        return target;
    }
    // Skins on, with this stored skin file (empty: none stored).
    void useSkin(const QString &file)
    {
        Settings stored(settings.store());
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
        cRegistry reg(settings.store());
        reg.setClassKey(cRegistry::HKeyCurrentUser);
        reg.setSectionKey(QStringLiteral("Software\\Morvane Software\\Tidewell"));
        reg.setValueKey(QString::fromLatin1(name));
        const Variant value = reg.Value();
        return {value.isEmpty() ? 0 : reg.ValueType(), value.toText()};
    }

    // How many revert entries F9 steps through before "Nothing to revert to.".
    std::size_t revertEntries()
    {
        std::size_t count = 0;
        for (;;) {
            const std::size_t before = messages.shown.size();
            window->mnuRevert->trigger();
            if (messages.shown.size() != before)
                return count;
            ++count;
        }
    }
};
