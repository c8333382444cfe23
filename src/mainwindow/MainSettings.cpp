// LoadSettings and SaveSettings: the main window's part of the stored settings.
// Each goes through the values in its own order; the catalogue gives every
// value's name, type and form.
#include "mainwindow/frmMain.h"

#include "mainwindow/DocumentEdit.h"
#include "mainwindow/WindowPlacement.h"
#include "platform/AutostartEntry.h"
#include "platform/CommandFailure.h"
#include "platform/Messages.h"
#include "platform/ProgramPlaces.h"
#include "settings/Settings.h"
#include "skin/SkinLabel.h"
#include "skin/WindowSkin.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <cmath>

// Each group of values is applied in its own skipOnFailure, so a value that is missing or fails to
// read leaves the groups before and after it in effect. The order matters where a step reads
// controls that an earlier step set.
void frmMain::LoadSettings()
{
    Settings settings(m_services.store);

    // Each step that fails is skipped; nothing is reported.
    skipOnFailure([&] {
        // The stored left, top, width and height, any of which may be absent, go through
        // StartupPlacement with the screen size and then through KeepOnScreens against every
        // screen before the window is placed.
        const auto [screens, primary] = screensTwips();
        placeWindow(KeepOnScreens(
            StartupPlacement({settings.number(Catalogue::Left), settings.number(Catalogue::Top),
                              settings.number(Catalogue::Width),
                              settings.number(Catalogue::Height)},
                             screenTwips()),
            screens, primary));
    });
    skipOnFailure([&] {
        const QString documents = ProgramPlaces::documentsFolder();
        // A folder that was never stored falls back to the documents folder, which is looked up
        // once for both folders.
        m_workspace.gOpenFolder = settings.text(Catalogue::OpenFolder).value_or(documents);
        m_workspace.gSaveFolder = settings.text(Catalogue::SaveFolder).value_or(documents);
    });
    skipOnFailure(
        [&] { showSkinLabels(ApplyWindowSkin(*Skin1, this, settings, m_programFolder)); });
    skipOnFailure([&] {
        // Only an on flag calls SetTopMost; an off flag leaves the window's topmost state as it
        // is.
        const bool onTop = settings.isOn(Catalogue::OnTop);
        mnuOnTop->setChecked(onTop);
        if (onTop)
            m_api.SetTopMost(this, true);
    });
    skipOnFailure([&] {
        // Family and size are separate steps, each starting from txtContent's font at that moment.
        // A missing or failing name still lets a stored size apply, and the reverse.
        if (const std::optional<QString> name = settings.text(Catalogue::FontName)) {
            QFont font = txtContent->font();
            font.setFamily(*name);
            setDocumentFont(font);
        }
    });
    skipOnFailure([&] {
        if (const std::optional<std::int32_t> size = settings.number(Catalogue::FontSize)) {
            QFont font = txtContent->font();
            font.setPointSize(*size);
            setDocumentFont(font);
        }
    });
    skipOnFailure([&] {
        // The flags are kept as 1 or 0 integers, which SaveSettings turns back into on or off by
        // comparing them with 0.
        m_workspace.gAutoCopy = settings.isOn(Catalogue::AutoCopy) ? 1 : 0;
        m_workspace.gCaseSensitive = settings.isOn(Catalogue::CaseSensitive) ? 1 : 0;
    });
    skipOnFailure([&] { showView(settings.isOn(Catalogue::ViewWrapped)); });
    skipOnFailure([&] {
        m_workspace.gAutoLoad = settings.isOn(Catalogue::AutoLoad) ? 1 : 0;
        m_workspace.gAutoStart = settings.isOn(Catalogue::AutoStart) ? 1 : 0;
    });
    skipOnFailure([&] {
        // removeClicked() runs after setChecked, so whatever it derives from the box matches the
        // stored state.
        chkRemove->setChecked(settings.isOn(Catalogue::R1));
        removeClicked();
    });
    // A missing RemoveCharacter takes the catalogue's default, while missing replace texts below
    // become empty.
    skipOnFailure([&] { txtChar->setText(settings.textOrDefault(Catalogue::RemoveCharacter)); });
    skipOnFailure([&] {
        txtR1->setText(settings.text(Catalogue::ReplaceCharacter).value_or(QString()));
        txtR2->setText(settings.text(Catalogue::WithCharacter).value_or(QString()));
    });
    skipOnFailure([&] {
        // This is set after txtR1 and txtR2 are filled, so replaceClicked() runs with the loaded
        // texts already in the boxes.
        chkReplace->setChecked(settings.isOn(Catalogue::R2));
        replaceClicked();
    });
    skipOnFailure([&] { mnuRemoveDoubleSpaces->setChecked(settings.isOn(Catalogue::R3)); });
    skipOnFailure([&] { mnuReflow->setChecked(settings.isOn(Catalogue::R4)); });
    skipOnFailure([&] {
        mnuQuoteMarkersOnly->setChecked(settings.isOn(Catalogue::QuoteMarkersOnly));
        mnuKeepBlankLines->setChecked(settings.isOn(Catalogue::KeepBlankLines));
        mnuKeepShortLines->setChecked(settings.isOn(Catalogue::KeepShortLines));
    });
}

void frmMain::SaveSettings()
{
    // The first failure ends the method: what was written before it stays.
    const std::optional<Failure> failure = runReportingFailure([&] {
        Settings settings(m_services.store);

        settings.write(Catalogue::OnTop, mnuOnTop->isChecked());
        // The flag is written first. The window then stops being topmost, while the stored on
        // value brings it back at the next LoadSettings.
        if (mnuOnTop->isChecked())
            m_api.SetTopMost(this, false);
        // The size below is stored as whole points: 10.5 becomes 10 and 11.5 becomes 12.
        settings.write(Catalogue::FontName, txtContent->font().family());
        // Whole points, a half to the even number (nearbyint's default rounding).
        settings.write(Catalogue::FontSize,
                       static_cast<std::int32_t>(std::nearbyint(txtContent->font().pointSizeF())));
        settings.write(Catalogue::AutoCopy, m_workspace.gAutoCopy != 0);
        settings.write(Catalogue::CaseSensitive, m_workspace.gCaseSensitive != 0);
        settings.write(Catalogue::ViewWrapped, mnuWrap->isChecked());
        settings.write(Catalogue::AutoLoad, m_workspace.gAutoLoad != 0);
        settings.write(Catalogue::AutoStart, m_workspace.gAutoStart != 0);
        settings.write(Catalogue::R1, chkRemove->isChecked());

        // An empty remove character is refilled with the default in the box as well as in the
        // store.
        if (txtChar->text().isEmpty())
            txtChar->setText(Settings::defaultText(Catalogue::RemoveCharacter));
        settings.write(Catalogue::RemoveCharacter, txtChar->text());

        // Empty folders are replaced in the workspace too, not only in what is written.
        if (m_workspace.gOpenFolder.isEmpty())
            m_workspace.gOpenFolder = ProgramPlaces::documentsFolder();
        if (m_workspace.gSaveFolder.isEmpty())
            m_workspace.gSaveFolder = ProgramPlaces::documentsFolder();
        settings.write(Catalogue::OpenFolder, m_workspace.gOpenFolder);
        settings.write(Catalogue::SaveFolder, m_workspace.gSaveFolder);

        if (!txtR1->text().isEmpty())
            settings.write(Catalogue::ReplaceCharacter, txtR1->text());
        else
            settings.deleteIfStored(Catalogue::ReplaceCharacter);
        // WithCharacter is kept only beside a ReplaceCharacter: with txtR1 empty and txtR2 holding
        // text, both entries are deleted.
        if (!txtR1->text().isEmpty() && !txtR2->text().isEmpty())
            settings.write(Catalogue::WithCharacter, txtR2->text());
        else
            settings.deleteIfStored(Catalogue::WithCharacter);

        settings.write(Catalogue::R2, chkReplace->isChecked());
        settings.write(Catalogue::R3, mnuRemoveDoubleSpaces->isChecked());
        settings.write(Catalogue::R4, mnuReflow->isChecked());
        settings.write(Catalogue::QuoteMarkersOnly, mnuQuoteMarkersOnly->isChecked());
        settings.write(Catalogue::KeepBlankLines, mnuKeepBlankLines->isChecked());
        settings.write(Catalogue::KeepShortLines, mnuKeepShortLines->isChecked());

        // Whatever the window reports now, frame included, whatever its state.
        const QRect outer = frameGeometry();
        // Each value is pixels times twips per pixel, passed through WholeTwips. At 15 twips per
        // pixel, a window 400 px wide is stored as 6000.
        const double tx = twipsPerPixelX();
        const double ty = twipsPerPixelY();
        settings.write(Catalogue::Left, WholeTwips(outer.x() * tx));
        settings.write(Catalogue::Top, WholeTwips(outer.y() * ty));
        settings.write(Catalogue::Width, WholeTwips(outer.width() * tx));
        settings.write(Catalogue::Height, WholeTwips(outer.height() * ty));

        // Start at login: the executable the user starts the program with,
        // quoted so that a path with spaces cannot be taken for another program
        // and its arguments.
        const QString executable = ProgramPlaces::programExecutable();
        // The store gets the quoted native path, while AutostartEntry::write receives the
        // executable path unquoted. Turning the option off removes both.
        if (m_workspace.gAutoStart != 0) {
            settings.write(Catalogue::StartAtLogin, QStringLiteral("\"") +
                                                        QDir::toNativeSeparators(executable) +
                                                        QStringLiteral("\""));
            AutostartEntry::write(executable);
        } else {
            settings.deleteIfStored(Catalogue::StartAtLogin);
            AutostartEntry::remove();
        }
    });
    if (failure) {
        m_services.messages.showMessage(
            MessageIcon::Critical, failureText(QStringLiteral("Save Settings Error: "), *failure));
    }
}
