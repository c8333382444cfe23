// The skin of a window: a .skn file loaded, then applied to a window and its
// children as a palette and a style sheet.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;
struct SkinData;

class Skin : public QObject {
    Q_OBJECT
public:
    explicit Skin(QObject *parent = nullptr);
    ~Skin() override;

    // Reads and checks the file; throws AppError (description names the file,
    // the line and the problem) and keeps the skin loaded before, if any.
    void LoadSkin(const QString &path);
    // Gives the window and its controls the loaded skin's look. Without a
    // loaded skin the window keeps its look.
    void ApplySkin(QWidget *window);

    bool isLoaded() const;

private:
    std::unique_ptr<SkinData> m_data;
};
