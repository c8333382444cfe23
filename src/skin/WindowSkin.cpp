/*
 * Picks a window's skin file and applies it, turning DisableSkin and any load or apply exception
 * into a false result.
 */
#include "skin/WindowSkin.h"

#include "settings/Settings.h"
#include "shell/APIStuff.h"
#include "skin/Skin.h"

#include <exception>

QString DefaultSkinFile(const QString &programFolder)
{
    return programFolder + QStringLiteral("/skins/winaqua.skn");
}

QString ChooseSkinFile(Settings &settings, const QString &programFolder)
{
    const QString stored = settings.text(Catalogue::Skin).value_or(QString());
    if (APIStuff::FileExists(stored))
        return stored;
    const QString shipped = DefaultSkinFile(programFolder);
    if (APIStuff::FileExists(shipped))
        return shipped;
    return QString();
}

bool ApplyWindowSkin(Skin &skin, QWidget *window, Settings &settings, const QString &programFolder)
{
    if (settings.number(Catalogue::DisableSkin).value_or(0) != 0)
        return false;
    // A std::exception from choosing, loading or applying makes the result false.
    try {
        const QString file = ChooseSkinFile(settings, programFolder);
        if (!file.isEmpty())
            skin.LoadSkin(file);
        skin.ApplySkin(window);
    } catch (const std::exception &) {
        return false;
    }
    // The result is whatever the skin control reports after applying, even when no file was chosen
    // here.
    return skin.isLoaded();
}
