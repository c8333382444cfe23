// The skin of a window: a .skn file loaded, then applied to a window and its
// children as a palette and a style sheet.
//
// LoadSkin throws AppError with the source "tidewell.Skin" and one of these
// numbers:
//   53   the file does not exist (or no path was given)
//   75   the file exists but cannot be read (a folder, a device, no permission)
//   380  the file is not a valid skin (the description names the line)
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;
struct SkinData;

class Skin : public QObject
{
    Q_OBJECT
  public:
    explicit Skin(QObject *parent = nullptr);
    ~Skin() override;

    // Reads and checks the file; throws AppError (description names the file,
    // the line and the problem) and keeps the skin loaded before, if any.
    void LoadSkin(const QString &path);
    // Gives the window and its controls the loaded skin's look. Without a
    // loaded skin the window keeps its look. Call it once the window's controls
    // exist: widgets created later inside a control get the style sheet's
    // shapes but keep the application's palette. A colour that the program set
    // on a widget's own palette before the first ApplySkin is kept; so is a
    // widget's own style sheet. Windows the window owns (dialogs, message
    // boxes) are left as they are.
    void ApplySkin(QWidget *window);

    // Gives the controls inside control that take their font from it the font
    // it has now, as Qt does where no style sheet is in the way; call it after
    // changing the font of a control of a skinned window.
    static void HandDownFont(QWidget *control);

    bool isLoaded() const;
    // The loaded skin's name from its [skin] section; empty when none is loaded.
    QString skinName() const;

  private:
    std::unique_ptr<SkinData> m_data;
};
